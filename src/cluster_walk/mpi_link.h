#pragma once
// Messages between the processes of a spread walk over MPI, and how each process knows the
// others are still there. Nothing here waits without a bound: every process speaks to those
// it works with (rank 0 to every other, the others to rank 0) at least every fifth of the
// silence limit, from a thread of its own, and one silent past the limit is lost: it has
// died, or its host or the network between them is gone. A failed send or receive ends
// the whole run: the message says so on standard error and no results file is written.

#include <mpi.h>

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cluster_walk {

// How long a process of the walk may be silent before the others take it for lost.
inline constexpr std::chrono::milliseconds kSilenceLimit{10000};

inline constexpr std::chrono::milliseconds kShortestSilence{100};

// QUILLMERE_MPI_SILENCE (seconds, a fraction allowed; at least kShortestSilence) if it is a
// positive number, else kSilenceLimit. Rank 0's holds for every process of the run.
std::chrono::milliseconds SilenceLimitFromEnvironment();
// "10 seconds", "0.5 seconds": a span as the messages tell it.
std::string SecondsText(std::chrono::milliseconds span);

struct Message {
    int Tag = 0;
    int Sender = -1;
    std::string Bytes;
};

class Link {
public:
    // Learns every process's host and rank 0's silence limit (waiting at most silence for
    // them); ends the run when one does not answer.
    Link(MPI_Comm comm, std::chrono::milliseconds silence);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    int Rank() const { return rank_; }
    int Size() const { return size_; }
    // The host a process runs on, as MPI names it.
    const std::string& Host(int rank) const { return hosts_[static_cast<std::size_t>(rank)]; }
    // The processes of the run on this one's host, this one included.
    int RanksOnHost() const;
    std::chrono::milliseconds Silence() const { return silence_; }

    // Sends without waiting for the receiver; the bytes are kept until they are taken.
    void Send(int to, int tag, std::string bytes);
    // The next message from `from` (MPI_ANY_SOURCE: anyone), waiting for it. A process this
    // one works with that has been silent past the limit comes, once, as a message of tag
    // kLost from it, and is spoken to and heard from no more.
    Message Receive(int from);
    // Takes a message from `from` with tag (MPI_ANY_TAG: any; kLost: a loss only) if one
    // waits; does not wait.
    [[nodiscard]] bool Take(int from, int tag, Message& message);
    // Rank has ended its part: it is spoken to and heard from no more.
    void Release(int rank);
    // Ends every process of the run after telling why on standard error, with the error
    // status 1.
    [[noreturn]] void Abandon(const std::string& what) const;
    // Ends the run as Abandon does, telling that this process heard nothing from rank for
    // the silence limit.
    [[noreturn]] void AbandonLost(int rank) const;
    // "rank N (on host H)".
    std::string Named(int rank) const;

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string Bytes;
        int To = 0;
        MPI_Request Request = MPI_REQUEST_NULL;
    };
    void LearnHosts(std::chrono::milliseconds wait);
    bool TakeLocked(int from, int tag, Message& message);
    bool LossDue(int from, Message& message);
    void HearAlive();
    void Progress();
    void Forget(int rank);
    void Beat();
    void Check(int code, const char* what);

    MPI_Comm comm_;
    int rank_ = 0;
    int size_ = 1;
    std::chrono::milliseconds silence_;
    std::vector<std::string> hosts_;
    // MPI is called by one thread at a time: the walk's, or the beat's.
    std::mutex mpi_;
    std::vector<char> partner_;  // by rank: worked with, neither lost nor released
    std::vector<Clock::time_point> heard_;
    std::vector<char> lost_;      // by rank: found silent past the limit
    std::list<Pending> pending_;  // a list: a send's bytes stay where MPI was told
    std::condition_variable beat_;
    bool ending_ = false;
    std::thread beater_;
};

}  // namespace cluster_walk
