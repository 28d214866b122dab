/*
 * Wraps the MPI calls of the spread walk so that a failed one ends the run. Send, Receive and
 * Waiting hand their return codes to Check, which prints the rank and MPI's own text and then
 * calls Abandon. ReturnErrors must come first, since MPI's default handler aborts inside the
 * failing call.
 */
#include "cluster_walk/mpi_link.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace cluster_walk {

namespace {

void Check(MPI_Comm comm, int code, const char* what) {
    if (code == MPI_SUCCESS) return;
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    MPI_Error_string(code, text, &length);
    int rank = -1;
    MPI_Comm_rank(comm, &rank);
    std::fprintf(stderr,
                 "quillmere-mpi: rank %d lost contact with the other processes of the walk "
                 "(%s: %.*s). No results file is written.\n",
                 rank, what, length, text);
    // The null text avoids a second message.
    Abandon(comm, nullptr);
}

}  // namespace

void ReturnErrors(MPI_Comm comm) {
    MPI_Comm_set_errhandler(comm, MPI_ERRORS_RETURN);
}

void Send(MPI_Comm comm, int to, int tag, const std::string& bytes) {
    Check(comm, MPI_Send(bytes.data(), static_cast<int>(bytes.size()), MPI_BYTE, to, tag, comm),
          "send");
}

int Receive(MPI_Comm comm, int from, std::string& bytes, int& sender) {
    // Waits asleep: a blocking probe would keep a processor busy that the ranks still
    // walking on this host need.
    MPI_Status status;
    for (int flag = 0;;) {
        Check(comm, MPI_Iprobe(from, MPI_ANY_TAG, comm, &flag, &status), "probe");
        if (flag) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int count = 0;
    MPI_Get_count(&status, MPI_BYTE, &count);
    // The length is known only from the probe, so the buffer is sized before receiving. Source and
    // tag come from the status because `from` may be a wildcard.
    bytes.resize(static_cast<std::size_t>(count));
    Check(comm,
          MPI_Recv(bytes.data(), count, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, comm,
                   MPI_STATUS_IGNORE),
          "receive");
    sender = status.MPI_SOURCE;
    return status.MPI_TAG;
}

bool Waiting(MPI_Comm comm, int from, int tag) {
    int flag = 0;
    Check(comm, MPI_Iprobe(from, tag, comm, &flag, MPI_STATUS_IGNORE), "probe");
    return flag != 0;
}

void Abandon(MPI_Comm comm, const char* what) {
    if (what) std::fprintf(stderr, "quillmere-mpi: %s No results file is written.\n", what);
    std::fflush(stderr);
    MPI_Abort(comm, 3);
    // Keeps the promise not to return, should MPI_Abort do so.
    std::_Exit(3);
}

}  // namespace cluster_walk
