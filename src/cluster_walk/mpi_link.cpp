/*
 * Moves byte messages between the ranks with MPI calls that do not block, and turns long silence
 * into a kLost message. The walk's thread and a beat thread share the MPI handle, the list of
 * unfinished sends and the by-rank tables, all under the mutex mpi_. Both of them drain the kAlive
 * messages that wait and clear the sends that have ended. The start-up exchange comes before the
 * beat thread exists, and the destructor joins that thread before it touches the unfinished sends
 * without the lock.
 */
#include "cluster_walk/mpi_link.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cluster_walk/share_messages.h"

namespace cluster_walk {

namespace {

// What every process tells the others at start-up.
struct StartFacts {
    // A fixed array and not a std::string, because the struct is sent as raw bytes.
    char Host[MPI_MAX_PROCESSOR_NAME];
    std::int64_t SilenceMs;
};

// A waiting process sleeps between its looks: a busy one would keep a processor from the
// ranks still walking on its host.
void Nap() {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace

std::chrono::milliseconds SilenceLimitFromEnvironment() {
    if (const char* given = std::getenv("QUILLMERE_MPI_SILENCE")) {
        const double seconds = std::strtod(given, nullptr);
        // Text that is no number reads as 0 and falls through to the default, as does a NaN. "0.5"
        // gives 500 ms; "0.05" gives 50 ms, which is raised to kShortestSilence, 100 ms.
        if (seconds > 0 && seconds < 1e6)
            return std::max(kShortestSilence,
                            std::chrono::milliseconds(std::lround(seconds * 1000)));
    }
    return kSilenceLimit;
}

std::string SecondsText(std::chrono::milliseconds span) {
    char text[32];
    // 500 ms is told as "0.5 seconds", 1000 ms as "1 second".
    const double seconds = static_cast<double>(span.count()) / 1000;
    std::snprintf(text, sizeof text, "%g second%s", seconds, seconds == 1 ? "" : "s");
    return text;
}

Link::Link(MPI_Comm comm, std::chrono::milliseconds silence) : comm_(comm), silence_(silence) {
    // MPI's default handler ends the program at the first error, before Check could tell which
    // call failed.
    MPI_Comm_set_errhandler(comm_, MPI_ERRORS_RETURN);  // errors come back to the calls
    MPI_Comm_rank(comm_, &rank_);
    MPI_Comm_size(comm_, &size_);
    hosts_.resize(static_cast<std::size_t>(size_));
    // This rank's own limit bounds the wait; afterwards silence_ is rank 0's, so the beat below
    // keeps the pace that the others expect.
    LearnHosts(silence);
    // Rank 0 works with everyone but itself, the others with rank 0 alone. In a run of three, rank
    // 0 holds {0, 1, 1} and rank 2 holds {1, 0, 0}.
    partner_.assign(static_cast<std::size_t>(size_), rank_ == 0 ? 1 : 0);
    partner_[0] = rank_ != 0;
    heard_.assign(static_cast<std::size_t>(size_), Clock::now());
    lost_.assign(static_cast<std::size_t>(size_), 0);
    // Started last, since it reads the tables filled above. The wait gives up mpi_ while it sleeps
    // and holds it during Beat. A limit of 10000 ms makes a beat every 2000 ms.
    beater_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mpi_);
        while (!beat_.wait_for(lock, silence_ / 5, [this] { return ending_; })) Beat();
    });
}

Link::~Link() {
    {
        // Set under the lock, so the beat thread cannot test ending_, miss the notice and sleep
        // out another interval.
        const std::lock_guard<std::mutex> lock(mpi_);
        ending_ = true;
    }
    beat_.notify_all();
    beater_.join();
    // The sends to processes still there end; one to a process lost may never end.
    const auto toTheLiving = [this] {
        return std::any_of(pending_.begin(), pending_.end(), [this](const Pending& pending) {
            return !lost_[static_cast<std::size_t>(pending.To)];
        });
    };
    const auto until = Clock::now() + silence_;
    while (toTheLiving() && Clock::now() < until) {
        Progress();
        Nap();
    }
    // MPI may still read the bytes of a send that has not ended: they are kept to the end
    // of the process, on purpose.
    for (Pending& pending : pending_) MPI_Request_free(&pending.Request);
    if (pending_.empty()) return;
    auto* kept = new std::list<Pending>;
    // Splicing moves the list's nodes, not the strings in them, so every buffer keeps the address
    // MPI was given.
    kept->splice(kept->end(), pending_);
}

void Link::LearnHosts(std::chrono::milliseconds wait) {
    StartFacts mine{};
    int length = 0;
    MPI_Get_processor_name(mine.Host, &length);
    // Filled in before the exchange, because the message of a failed start-up names this rank's
    // host.
    hosts_[static_cast<std::size_t>(rank_)].assign(mine.Host, strnlen(mine.Host, sizeof mine.Host));
    mine.SilenceMs = silence_.count();
    std::vector<StartFacts> all(static_cast<std::size_t>(size_));
    MPI_Request request = MPI_REQUEST_NULL;
    // The gather does not block, so the loop below can give up after the wait. The buffers mine
    // and all must outlive the request: the loop is left only when it is done, or by Abandon,
    // which does not return.
    Check(MPI_Iallgather(&mine, sizeof mine, MPI_BYTE, all.data(), sizeof mine, MPI_BYTE, comm_,
                         &request),
          "start-up");
    const auto until = Clock::now() + wait;
    for (int done = 0;;) {
        Check(MPI_Test(&request, &done, MPI_STATUS_IGNORE), "start-up");
        if (done) break;
        if (Clock::now() > until)
            Abandon(Named(rank_) + " waited " + SecondsText(wait) +
                    " for the other processes of the run to start; not all did.");
        Nap();
    }
    for (std::size_t rank = 0; rank < all.size(); ++rank)
        hosts_[rank].assign(all[rank].Host, strnlen(all[rank].Host, sizeof all[rank].Host));
    silence_ = std::chrono::milliseconds(all[0].SilenceMs);
}

int Link::RanksOnHost() const {
    // Counts this rank too, so the result is at least 1 and can be divided by.
    return static_cast<int>(std::count(hosts_.begin(), hosts_.end(), Host(rank_)));
}

void Link::Send(int to, int tag, std::string bytes) {
    const std::lock_guard<std::mutex> lock(mpi_);
    if (!partner_[static_cast<std::size_t>(to)]) return;  // lost or ended: nobody to take it
    // The bytes move into the list node first and only then does MPI get their address; the node
    // stays put until Progress finds the send ended.
    Pending& pending = pending_.emplace_back(Pending{std::move(bytes), to});
    Check(MPI_Isend(pending.Bytes.data(), static_cast<int>(pending.Bytes.size()), MPI_BYTE, to, tag,
                    comm_, &pending.Request),
          "send");
}

Message Link::Receive(int from) {
    Message message;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mpi_);
            if (TakeLocked(from, MPI_ANY_TAG, message)) return message;
        }
        // Slept outside the lock, so the beat thread can speak for this rank during a long wait.
        Nap();
    }
}

bool Link::Take(int from, int tag, Message& message) {
    const std::lock_guard<std::mutex> lock(mpi_);
    return TakeLocked(from, tag, message);
}

void Link::Release(int rank) {
    const std::lock_guard<std::mutex> lock(mpi_);
    partner_[static_cast<std::size_t>(rank)] = 0;
}

bool Link::TakeLocked(int from, int tag, Message& message) {
    // The caller holds mpi_. Waiting beats are counted before silence is judged; otherwise a rank
    // that was busy for long would take the others for lost while their beats lay unread.
    HearAlive();
    Progress();
    if ((tag == MPI_ANY_TAG || tag == kLost) && LossDue(from, message)) return true;
    if (tag == kLost) return false;
    MPI_Status status;
    int flag = 0;
    // The probe gives the sender, tag and size, so the receive below matches a message already
    // here. The lock keeps the other thread from taking it in between.
    Check(MPI_Iprobe(from, tag, comm_, &flag, &status), "probe");
    if (!flag) return false;
    int count = 0;
    MPI_Get_count(&status, MPI_BYTE, &count);
    message.Bytes.resize(static_cast<std::size_t>(count));
    Check(MPI_Recv(message.Bytes.data(), count, MPI_BYTE, status.MPI_SOURCE, status.MPI_TAG, comm_,
                   MPI_STATUS_IGNORE),
          "receive");
    message.Tag = status.MPI_TAG;
    message.Sender = status.MPI_SOURCE;
    heard_[static_cast<std::size_t>(message.Sender)] = Clock::now();
    // A beat can still arrive between HearAlive and the probe. It then counts as nothing taken,
    // though message was written to.
    return message.Tag != kAlive;  // heard, and nothing more to tell
}

bool Link::LossDue(int from, Message& message) {
    const auto now = Clock::now();
    for (int rank = 0; rank < size_; ++rank) {
        const auto r = static_cast<std::size_t>(rank);
        // Silence of exactly the limit is not yet a loss. One loss is told per call; Forget clears
        // the partner mark, so the same rank is not told twice and the next call finds the next
        // one.
        if (!partner_[r] || (from != MPI_ANY_SOURCE && from != rank) || now - heard_[r] <= silence_)
            continue;
        Forget(rank);
        message = {kLost, rank, {}};
        return true;
    }
    return false;
}

void Link::HearAlive() {
    // Several beats may have piled up since the last look, so it reads until none is left.
    for (;;) {
        MPI_Status status;
        int flag = 0;
        Check(MPI_Iprobe(MPI_ANY_SOURCE, kAlive, comm_, &flag, &status), "probe");
        if (!flag) return;
        Check(MPI_Recv(nullptr, 0, MPI_BYTE, status.MPI_SOURCE, kAlive, comm_, MPI_STATUS_IGNORE),
              "receive");
        heard_[static_cast<std::size_t>(status.MPI_SOURCE)] = Clock::now();
    }
}

void Link::Progress() {
    for (auto at = pending_.begin(); at != pending_.end();) {
        int done = 0;
        MPI_Test(&at->Request, &done, MPI_STATUS_IGNORE);
        // A send that has ended, cancelled ones included, gives up its node and its bytes here.
        at = done ? pending_.erase(at) : std::next(at);
    }
}

// A lost process's sends are called back where MPI still can; they end then.
void Link::Forget(int rank) {
    partner_[static_cast<std::size_t>(rank)] = 0;
    // Lets the destructor stop waiting for sends to this rank; a released rank does not get this
    // mark, and its sends are still waited for.
    lost_[static_cast<std::size_t>(rank)] = 1;
    for (Pending& pending : pending_)
        if (pending.To == rank) MPI_Cancel(&pending.Request);
}

void Link::Beat() {
    HearAlive();
    // Clearing ended sends first keeps the beats themselves from piling up in pending_.
    Progress();
    for (int rank = 0; rank < size_; ++rank) {
        if (!partner_[static_cast<std::size_t>(rank)]) continue;
        Pending& pending = pending_.emplace_back(Pending{{}, rank});
        Check(MPI_Isend(nullptr, 0, MPI_BYTE, rank, kAlive, comm_, &pending.Request), "send");
    }
}

// Returns on success only, so callers go on without testing anything.
void Link::Check(int code, const char* what) {
    if (code == MPI_SUCCESS) return;
    char text[MPI_MAX_ERROR_STRING];
    int length = 0;
    MPI_Error_string(code, text, &length);
    Abandon(Named(rank_) + " lost contact with the other processes of the walk (" + what + ": " +
            std::string(text, static_cast<std::size_t>(length)) + ").");
}

std::string Link::Named(int rank) const {
    return "rank " + std::to_string(rank) + " (on host " + Host(rank) + ")";
}

void Link::AbandonLost(int rank) const {
    Abandon(Named(rank_) + " has heard nothing from " + Named(rank) + " for " +
            SecondsText(silence_) + ": it has died, or its host or the network to it is lost.");
}

void Link::Abandon(const std::string& what) const {
    std::fprintf(stderr, "quillmere-mpi: %s No results file is written.\n", what.c_str());
    std::fflush(stderr);
    MPI_Abort(comm_, 1);
    // Keeps the promise not to return even if MPI_Abort does. No destructors run, which matters
    // because Check can get here with mpi_ held, and ~Link would lock it again.
    std::_Exit(1);
}

}  // namespace cluster_walk
