// quillmere-mpi: the program, walking with every process of an MPI run. Rank 0 runs the
// program itself; the other ranks walk the shares it hands out.
#include <mpi.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "cluster_walk/mpi_link.h"
#include "cluster_walk/share_server.h"
#include "cluster_walk/spread_scanner.h"
#include "platform/processors.h"

namespace {

// The threads that read ahead of each share's walk: QUILLMERE_MPI_THREADS, else this host's
// usable processors shared among the ranks on it (none when a rank gets fewer than two).
int ScanThreadsPerRank(MPI_Comm comm) {
    if (const char* given = std::getenv("QUILLMERE_MPI_THREADS")) return std::atoi(given);
    MPI_Comm host;
    MPI_Comm_split_type(comm, MPI_COMM_TYPE_SHARED, 0, MPI_INFO_NULL, &host);
    int ranksHere = 1;
    MPI_Comm_size(host, &ranksHere);
    MPI_Comm_free(&host);
    const int share = platform::UsableProcessors() / ranksHere;
    return share >= 2 ? share : 0;
}

// QUILLMERE_MPI_STATS: rank 0 tells what it held, for measuring.
void TellHeld(const cluster_walk::SpreadScanner& scanner) {
    if (!std::getenv("QUILLMERE_MPI_STATS")) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "quillmere-mpi: rank 0 held %d share records; peak memory %ld KiB\n",
                 scanner.HeldRecords(), usage.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    cluster_walk::ReturnErrors(MPI_COMM_WORLD);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    const int threads = ScanThreadsPerRank(MPI_COMM_WORLD);
    int status = 0;
    if (rank == 0) {
        cluster_walk::SpreadScanner scanner(MPI_COMM_WORLD, threads);
        status = app::RunProgram(argc, argv, &scanner);
        scanner.EndWorkers();
        TellHeld(scanner);
    } else {
        const QCoreApplication application(argc, argv);
        status = cluster_walk::ServeShares(MPI_COMM_WORLD, threads);
    }
    MPI_Finalize();
    return status;
}
