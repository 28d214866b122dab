#pragma once
// A rank's side of splitting in the middle of a directory: what the share being walked has
// found and not read, and what it can give away at once without waiting for the directory
// it is reading to end.

#include <cstdint>
#include <string>
#include <vector>

#include "cluster_walk/share_messages.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

class ShareGiving {
public:
    // A share begins: its id and its path below the start; unbegun, the shares of the batch
    // after it.
    void Begin(std::int32_t id, const std::string& below, std::vector<std::int32_t> unbegun);
    // The batch is over: nothing is walked until the next Begin.
    void End();
    // The walk is at the directory of caption (taken from the walk's SetCaption).
    void At(const tally::DirectoryCaption& caption) { caption_ = caption; }

    // The unread work known: the directories found and neither read nor given, and the
    // shares of the batch not begun.
    std::int32_t Unread() const;
    // Once per share: the work it can give now that the walk is to end after the directory
    // it reads (the one its caption names): every directory found after that one in table
    // order, and the batch's unbegun shares, which are then no longer the batch's. False
    // when there is no share or it has given already.
    bool Give(GivenWork& given);
    // Whether the batch's unbegun shares were given (they are not returned again).
    bool UnbegunGiven() const { return unbegunGiven_; }

private:
    std::int32_t id_ = -1;
    std::string below_;
    std::vector<std::int32_t> unbegun_;
    tally::DirectoryCaption caption_;
    std::int32_t givenTo_ = 0;  // records before it were read or given
    bool gave_ = false;
    bool unbegunGiven_ = false;
};

}  // namespace cluster_walk
