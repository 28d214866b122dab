#pragma once
// What the processes of a walk spread over MPI send each other, as bytes: the walk that
// begins, the shares handed out, and the shares walked. Every process runs the same build,
// so numbers travel in the machine's own layout.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tally/counting.h"
#include "tally/dir_table.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

// Message tags.
enum Tag : int {
    kBegin = 1,  // rank 0 to all: a walk begins (WalkBegin)
    kShares,     // rank 0 to one: shares to walk (ShareOrder list)
    kResults,    // one to rank 0: the shares walked, and a request for more
    kSplit,      // rank 0 to one: end the share being walked where it is
    kCancel,     // rank 0 to one: the walk stops; drop what is being walked
    kEnd,        // rank 0 to all: the walk is over
    kQuit,       // rank 0 to all: the program ends (one byte, 1: a rank was lost)
    kGiven,      // one to rank 0: asked to split in the middle of a share, what it gives now
    kLoad,       // one to rank 0: the unread work it knows of (an int32: directories)
    kAlive,      // rank 0 to all, all to rank 0: still here (empty); Link takes them
    kLost,       // never sent: Link's word for a process silent past the limit
};

struct WalkBegin {
    std::string Start;  // the start directory's path
    tally::Counting Counting;
    std::vector<std::string> Excludes;  // the patterns, as given
    // The threads that read ahead of each share's walk, as --threads gives them; negative:
    // each rank's own.
    std::int32_t Threads = -1;
};
std::string EncodeBegin(const WalkBegin& begin);
// False for bytes that are no such message.
[[nodiscard]] bool DecodeBegin(std::string_view bytes, WalkBegin& begin);

struct ShareOrder {
    std::int32_t Id = 0;
    std::string Below;  // its path below the start, on-disk names
};
std::string EncodeShares(const std::vector<ShareOrder>& orders);
[[nodiscard]] bool DecodeShares(std::string_view bytes, std::vector<ShareOrder>& orders);

// What a rank asked to split gives at once, in the middle of a directory: the directories
// its share found and did not read from record From of that share on (their paths below the
// start), which become shares of their own, and the shares of its batch not begun. The
// share itself comes later in a results message, its records from From on unread.
struct GivenWork {
    std::int32_t Id = -1;  // the share; -1 when it gives none of its directories
    std::int32_t From = 0;
    std::vector<std::string> Paths;
    std::vector<std::int32_t> Unbegun;
};
std::string EncodeGiven(const GivenWork& given);
[[nodiscard]] bool DecodeGiven(std::string_view bytes, GivenWork& given);
std::string EncodeLoad(std::int32_t directories);
[[nodiscard]] bool DecodeLoad(std::string_view bytes, std::int32_t& directories);

// How the shares of a results message were walked.
enum class ShareStatus : std::int32_t { Walked = 0, Cancelled = 1, Failed = 2 };

// A results message: a status, then one entry per share (walked, or given back unbegun).
class ResultsWriter {
public:
    explicit ResultsWriter(ShareStatus status);
    // A share walked into table (its records in table order) with what its walk gave.
    void AddWalked(std::int32_t id, const tally::DirectoryResult& table,
                   const tally::ShareEnd& end);
    // A share given back before it was begun.
    void AddReturned(std::int32_t id);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// One share of a results message as read: its records are parent (share-relative, -1
// for the share's directory), own files and bytes, marks and on-disk name.
struct SharePart {
    std::int32_t Parent;
    std::int32_t OwnFiles;
    tally::SizeValue OwnSize;
    std::uint8_t Marks;
    std::string_view Name;
};
struct ReadShare {
    std::int32_t Id = 0;
    bool Returned = false;  // given back unbegun: no records
    std::int32_t UnreadFrom = 0;
    std::vector<SharePart> Records;
    std::vector<std::pair<std::int32_t, tally::LinkedFile>> Links;
};
// The status and shares of a results message; names point into bytes. False for bytes
// that are no such message.
[[nodiscard]] bool DecodeResults(std::string_view bytes, ShareStatus& status,
                                 std::vector<ReadShare>& shares);

}  // namespace cluster_walk
