/*
 * Works out which directories of the share being walked are still unread, and hands them over at
 * most once per share. The caption's index marks how far the walk has read; givenTo_ marks what
 * was given away.
 */
#include "cluster_walk/share_giving.h"

#include <algorithm>

#include "tally/facts_collector.h"

namespace cluster_walk {

void ShareGiving::Begin(std::int32_t id, const std::string& below,
                        std::vector<std::int32_t> unbegun) {
    id_ = id;
    below_ = below;
    unbegun_ = std::move(unbegun);
    caption_ = {};
    // unbegunGiven_ is left alone here: it holds for the whole batch, until End.
    givenTo_ = 0;
    gave_ = false;
}

void ShareGiving::End() {
    id_ = -1;
    unbegun_.clear();
    caption_ = {};
    unbegunGiven_ = false;
}

std::int32_t ShareGiving::Unread() const {
    const auto unbegun = static_cast<std::int32_t>(unbegunGiven_ ? 0 : unbegun_.size());
    if (id_ < 0 || !caption_.Table) return unbegun;
    // With last index 9 and the caption at 3, records 4 to 9 are unread: 10 - 4 = 6. After Give,
    // givenTo_ is 10 and the count is 0.
    const std::int32_t readTo = std::max(caption_.Index + 1, givenTo_);
    return std::max(caption_.Table->LastIndex() + 1 - readTo, 0) + unbegun;
}

bool ShareGiving::Give(GivenWork& given) {
    if (id_ < 0 || gave_) return false;
    gave_ = true;
    given = {};
    // DecodeGiven refuses a From below 1, even when no directories are given.
    given.From = 1;
    if (!unbegunGiven_) given.Unbegun = unbegun_;
    unbegunGiven_ = true;
    if (!caption_.Table) return true;
    const tally::DirectoryResult& table = *caption_.Table;
    given.Id = id_;
    given.From = caption_.Index + 1;
    for (std::int32_t i = given.From; i <= table.LastIndex(); ++i) {
        std::string path = tally::PathBelow(table, i);  // ends in "/"
        path.pop_back();
        given.Paths.push_back(below_.empty() ? std::move(path) : below_ + '/' + path);
    }
    givenTo_ = std::max(givenTo_, table.LastIndex() + 1);
    return true;
}

}  // namespace cluster_walk
