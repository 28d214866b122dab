#pragma once
// Messages between the processes of a spread walk over MPI. A failed send or receive (a
// process that died, a host that was lost) ends the whole run: the message says so on
// standard error and no results file is written.

#include <mpi.h>

#include <string>

namespace cluster_walk {

// Errors of comm come back to the calls below instead of ending the process unseen.
void ReturnErrors(MPI_Comm comm);
void Send(MPI_Comm comm, int to, int tag, const std::string& bytes);
// The next message from `from` (MPI_ANY_SOURCE: anyone) with any tag, waiting for it;
// its tag, and its sender in `sender`.
int Receive(MPI_Comm comm, int from, std::string& bytes, int& sender);
// Whether a message from `from` with tag waits (MPI_ANY_TAG: any); does not wait.
bool Waiting(MPI_Comm comm, int from, int tag);
// Ends every process of the run after telling why.
[[noreturn]] void Abandon(MPI_Comm comm, const char* what);

}  // namespace cluster_walk
