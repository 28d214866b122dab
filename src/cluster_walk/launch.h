#pragma once
// What quillmere-mpi settles before MPI starts: whether its command line is one it runs (it
// makes the window-less run alone), and which process of the run this is, as the launcher
// says.

#include <QString>

#include "command_run/command_line.h"

namespace cluster_walk {

// The mistake of a command line that asks for a window, a print or the help window, or
// names no output: quillmere-mpi writes results and listings only. "" when it runs.
QString WindowlessMistake(const command_run::CommandOptions& options);

// The lines that tell the mistake on standard error.
QString WindowlessUsageText(const QString& mistake);

// This process's rank in the run as its launcher's environment tells it before MPI starts
// (Open MPI, PMIx, the Hydra launcher, Slurm); 0 when none does (a run of one process).
int LauncherRank();

}  // namespace cluster_walk
