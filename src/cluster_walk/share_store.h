#pragma once
// Rank 0's side of a spread walk without MPI: the shares made so far, the records of those
// walked, and the whole table laid out from them once every share is in.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cluster_walk/share_messages.h"
#include "tally/dir_table.h"

namespace cluster_walk {

class ShareStore {
public:
    // Share 0, the start directory, exists from the beginning.
    ShareStore();

    std::int32_t Count() const { return static_cast<std::int32_t>(shares_.size()); }
    const std::string& Below(std::int32_t id) const { return shares_[Index(id)].Below; }
    // Whether every share made has been stored.
    bool AllStored() const { return stored_ == shares_.size(); }

    // Keeps a walked share and makes a share of every record it found and did not read,
    // appending their ids to found. False when the share is unknown, stored already or
    // malformed. Throws std::bad_alloc.
    [[nodiscard]] bool Store(const ReadShare& share, std::vector<std::int32_t>& found);

    // The directories a share being walked gives away before it is stored (GivenWork):
    // each path becomes a share, in the place of record from + k of that share; their ids
    // are appended to found. False when the share is unknown, stored already or has given
    // before. Throws std::bad_alloc.
    [[nodiscard]] bool Give(std::int32_t id, std::int32_t from,
                            const std::vector<std::string>& paths,
                            std::vector<std::int32_t>& found);

    // Empties r and fills it with the whole tree in table order, counting each file of
    // several links once, at the first of its links in that order; r's header is kept and
    // names become their display form; nothing is rolled up. False when the table cannot
    // take it or a share is missing.
    [[nodiscard]] bool Build(tally::DirectoryResult& r) const;

    // Records held (those of every share stored).
    std::int32_t Records() const { return store_.LastIndex() + 1; }

private:
    struct Share {
        std::string Below;
        std::int32_t AtShare = -1;  // the share, and its record, whose place this share takes
        std::int32_t AtIndex = -1;
        std::int32_t Root = -1;  // its directory's record in store_; -1 until stored
    };
    // Of a share that gave directories away: records [From, To) of it are shares First on.
    struct Given {
        std::int32_t From = 0;
        std::int32_t To = 0;
        std::int32_t First = 0;
    };
    static std::size_t Index(std::int32_t id) { return static_cast<std::size_t>(id); }
    std::string PathOf(const Share& share, std::int32_t root, std::int32_t index) const;

    std::vector<Share> shares_;
    std::size_t stored_ = 0;
    tally::DirectoryResult store_;  // the records of every share stored, one after another
    std::unordered_map<std::int32_t, std::vector<tally::LinkedFile>> links_;  // by record
    std::unordered_map<std::int32_t, Given> given_;                           // by share
};

}  // namespace cluster_walk
