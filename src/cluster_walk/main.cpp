// quillmere-mpi: the window-less run, walking with every process of an MPI run. Rank 0 runs
// the command line; the other ranks walk the shares it hands out.
#include <mpi.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "cluster_walk/launch.h"
#include "cluster_walk/mpi_link.h"
#include "cluster_walk/share_server.h"
#include "cluster_walk/spread_scanner.h"
#include "command_run/batch_mode.h"
#include "command_run/window_launch.h"
#include "command_run/windowless_run.h"
#include "platform/fs_probe.h"
#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/processors.h"
#include "platform/regional.h"

namespace {

// The threads that read ahead of each share's walk: QUILLMERE_MPI_THREADS, else sized by
// waiting from this host's usable processors shared among the ranks on it (none when a
// rank gets fewer than two, as when mpirun binds each to a core).
int ScanThreadsPerRank(const cluster_walk::Link& link) {
    if (const char* given = std::getenv("QUILLMERE_MPI_THREADS")) return std::atoi(given);
    const int share = platform::UsableProcessors() / link.RanksOnHost();
    return tally::ScanThreadsByWaitingFrom(share >= 2 ? share : 0);
}

// QUILLMERE_MPI_STATS: rank 0 tells what it held, for measuring.
void TellHeld(const cluster_walk::SpreadScanner& scanner) {
    if (!std::getenv("QUILLMERE_MPI_STATS")) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "quillmere-mpi: rank 0 held %d share records; peak memory %ld KiB\n",
                 scanner.HeldRecords(), usage.ru_maxrss);
}

// A command line quillmere-mpi does not run: told by the first process, status 2 for all.
bool Refused(int argc, char** argv, bool first) {
    const QString mistake = cluster_walk::WindowlessMistake(command_run::ReadCommandLine(
        platform::ArgumentTexts(argc, argv), platform::SystemRegional()));
    if (mistake.isEmpty()) return false;
    if (first)
        std::fputs(QFile::encodeName(cluster_walk::WindowlessUsageText(mistake)).constData(),
                   stderr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Rank 0's questions to the file systems; its worker is forked at the first of them.
    platform::ProbeSession probe;
    const bool first = cluster_walk::LauncherRank() == 0;
    // Every process of the run ends with status 0; the first one prints the text.
    if (first ? command_run::PrintInfoText(argc, argv)
              : command_run::InfoText(argc, argv).has_value())
        return 0;
    if (Refused(argc, argv, first)) return 2;
    if (first) {
        // The file system's start-up questions are asked before MPI starts, so the probe's
        // worker is forked now; the run's later questions go to it.
        command_run::TellRestoredSaves(probe);
        (void)platform::AskPathKind(probe, QDir::currentPath());
    }
    int provided = MPI_THREAD_SINGLE;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_SERIALIZED, &provided);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (provided < MPI_THREAD_SERIALIZED) {
        // The walk's threads live beside the calls of MPI, which the main thread and the
        // link's beat make, one at a time.
        if (rank == 0)
            std::fputs(
                "quillmere-mpi: this MPI library gives too little thread support "
                "(MPI_THREAD_SERIALIZED); nothing is walked.\n",
                stderr);
        MPI_Finalize();
        return 3;
    }
    int status = 0;
    bool lost = false;
    {
        cluster_walk::Link link(MPI_COMM_WORLD, cluster_walk::SilenceLimitFromEnvironment());
        const int threads = ScanThreadsPerRank(link);
        if (rank == 0) {
            cluster_walk::SpreadScanner scanner(link, threads);
            status = command_run::RunWithoutWindow(argc, argv, probe, &scanner);
            scanner.EndWorkers();
            TellHeld(scanner);
            lost = scanner.LostARank();
        } else {
            const QCoreApplication application(argc, argv);
            // A worker tells what stops its walk on standard error, as a batch run does.
            platform::BatchResponder boxes;
            const cluster_walk::ServedEnd end = cluster_walk::ServeShares(boxes, link, threads);
            status = end.Status;
            lost = end.RankLost;
        }
    }
    if (lost) {
        // MPI's end waits for every process, and a lost one may be alive but cut off (or
        // gone in a way the launcher's count of processes misses): no process waits there.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    MPI_Finalize();
    return status;
}
