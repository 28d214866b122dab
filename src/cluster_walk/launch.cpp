/*
 * Settles from the parsed options and the environment whether a windowless run can go ahead, how a
 * mistake is worded and which rank this process has.
 */
#include "cluster_walk/launch.h"

#include <cstdlib>

namespace cluster_walk {

// The first mistake found is the one told: -P together with a usage error reports only -P.
QString WindowlessMistake(const command_run::CommandOptions& options) {
    if (options.Print) return QStringLiteral("-P prints, and quillmere-mpi shows no window");
    if (options.HelpRequests > 0)
        return QStringLiteral("-? opens the help window, and quillmere-mpi shows no window");
    if (!options.UsageError.isEmpty()) return options.UsageError;
    if (!options.AsksForOutput())
        return QStringLiteral(
            "quillmere-mpi shows no window: name its output with -V, --format "
            "or --export");
    return {};
}

QString WindowlessUsageText(const QString& mistake) {
    return QStringLiteral("quillmere-mpi: ") + mistake +
           QStringLiteral(
               "\nUsage: mpirun [MPIRUN SWITCHES] quillmere-mpi [SWITCHES] "
               "-VFILE.qmf|--format=KIND [-X] DIRECTORY\n");
}

int LauncherRank() {
    // The first variable set decides: with only PMIX_RANK=3 and SLURM_PROCID=0 set, the rank is 3.
    // Text that is no number gives 0.
    for (const char* name : {"OMPI_COMM_WORLD_RANK", "PMIX_RANK", "PMI_RANK", "SLURM_PROCID"}) {
        if (const char* value = std::getenv(name)) return std::atoi(value);
    }
    return 0;
}

}  // namespace cluster_walk
