#pragma once
// Runs build/quillmere with standard output and error on pipes, as cron, systemd and
// `$(...)` run it, and waits for the end of both pipes as their reader does, not only for
// the program's exit: a child of the program that kept a pipe open keeps the run from
// ending. Standard input is /dev/null; the working directory is the caller's.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

#include "quillmere_process.h"

namespace e2e {

struct PipedRun {
    bool Ended = false;  // both pipes ended and the program exited within the time limit
    int ExitCode = -1;   // -1: killed by a signal, or never started
    QString Out;
    QString Err;
    double Seconds = 0;  // from the start to the end of both pipes
};

PipedRun RunPiped(const QStringList& arguments,
                  std::chrono::milliseconds limit = std::chrono::seconds(30),
                  const QProcessEnvironment& environment = NoDisplayEnvironment());

}  // namespace e2e
