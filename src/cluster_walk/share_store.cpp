/*
 * Joins separately walked shares into one directory tree. Store appends a share's records to a
 * common table as one block, turning the share's own record numbers into table numbers, and makes
 * new shares of the directories found but not read. Give makes such shares earlier, while the
 * giving share is still being walked, so their places stay relative until Store learns where that
 * share begins. Once no share is outstanding, Build grafts each block into the place its share was
 * made for.
 */
#include "cluster_walk/share_store.h"

#include <algorithm>
#include <limits>
#include <new>

#include "tally/graft.h"
#include "tally/tree_walk.h"

namespace cluster_walk {

ShareStore::ShareStore() : shares_(1) {}

std::string ShareStore::PathOf(const Share& share, std::int32_t root, std::int32_t index) const {
    // Names are gathered from the directory up to the root and then joined in reverse. With Below
    // "a" and names c, b this gives "a/b/c"; with an empty Below it gives "b/c", without a leading
    // slash.
    std::vector<std::string_view> names;
    for (std::int32_t j = index; j != root; j = store_.Record(j).Parent)
        names.push_back(store_.Record(j).Name.View());
    std::string path = share.Below;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

bool ShareStore::Give(std::int32_t id, std::int32_t from, const std::vector<std::string>& paths,
                      std::vector<std::int32_t>& found) {
    // A share gives at most once and only before it is stored. Record 0 is the share's own
    // directory, so from must be at least 1.
    if (id < 0 || id >= Count() || shares_[Index(id)].Root >= 0 || given_.count(id) || from < 1)
        return false;
    // Count() is read before the shares are added, so it is the id of the first of them. With 5
    // shares, from 3 and two paths, this keeps {3, 5, 5}: records 3 and 4 become shares 5 and 6.
    given_[id] = {from, from + static_cast<std::int32_t>(paths.size()), Count()};
    for (std::size_t k = 0; k < paths.size(); ++k) {
        Share next;
        next.Below = paths[k];
        next.AtShare = id;
        next.AtIndex = from + static_cast<std::int32_t>(k);  // of the share, until it is stored
        shares_.push_back(std::move(next));
        found.push_back(Count() - 1);
    }
    return true;
}

bool ShareStore::Store(const ReadShare& read, std::vector<std::int32_t>& found) {
    // Both refusals come before anything is appended, so a false return leaves the store as it
    // was.
    if (read.Id < 0 || read.Id >= Count() || shares_[Index(read.Id)].Root >= 0 ||
        read.Records.empty() || read.Records[0].Parent != -1)
        return false;
    const auto n = static_cast<std::int32_t>(read.Records.size());
    const auto given = given_.find(read.Id);
    const Given gave = given == given_.end() ? Given{} : given->second;
    // What was given away was found and not read, and is no more than was found.
    if (gave.To > gave.From && (gave.From < read.UnreadFrom || gave.To > n)) return false;
    // If 10 records are held, base is 10 and a part whose parent is 2 hangs under record 12.
    const std::int32_t base = store_.LastIndex() + 1;
    for (const SharePart& part : read.Records) {
        const std::int32_t parent = part.Parent < 0 ? -1 : base + part.Parent;
        const std::int16_t level = parent < 0 ? 1
                                              : static_cast<std::int16_t>(std::min<int>(
                                                    store_.Record(parent).Level + 1, INT16_MAX));
        tally::TDirRecord* rec = tally::AddDirRecord(store_, parent, level, part.Name);
        if (!rec) throw std::bad_alloc();
        const std::int32_t at = store_.LastIndex();
        rec->OwnFiles = rec->TotalFiles = part.OwnFiles;
        rec->OwnSize = rec->TotalSize = part.OwnSize;
        rec->Marks = part.Marks;
        rec->Listed = 0;
        // An empty range of children: the last lies before the first. The first child to arrive
        // recognises this and sets both ends; later ones move only the last.
        rec->FirstChild = at + 1;
        rec->LastChild = at;
        if (parent >= 0) {
            tally::TDirRecord& p = store_.EditRecord(parent);
            if (p.LastChild < p.FirstChild) p.FirstChild = at;
            p.LastChild = at;
        }
    }
    for (const auto& [index, link] : read.Links) links_[base + index].push_back(link);
    Share& share = shares_[Index(read.Id)];
    share.Root = base;
    ++stored_;
    // Places given away before base was known become table indices now. A share that gave nothing
    // has an empty range here.
    for (std::int32_t k = gave.First; k < gave.First + gave.To - gave.From; ++k)
        shares_[Index(k)].AtIndex += base;
    // Record 0 never becomes a share of its own. With 6 records, unread from 3 and [4, 6) given
    // away, only record 3 makes a new share.
    for (std::int32_t i = std::max(read.UnreadFrom, 1); i < n; ++i) {
        if (i >= gave.From && i < gave.To) continue;
        Share next;
        // The share is looked up again because push_back may move the vector's elements and leave
        // the reference taken above dangling.
        next.Below = PathOf(shares_[Index(read.Id)], base, base + i);
        next.AtShare = read.Id;
        next.AtIndex = base + i;
        shares_.push_back(std::move(next));
        found.push_back(Count() - 1);
    }
    return true;
}

bool ShareStore::Build(tally::DirectoryResult& r) const {
    if (!AllStored()) return false;
    // Pieces are numbered as the shares are: piece k is share k.
    tally::TreeGraft graft(store_, shares_[0].Root);
    for (std::size_t k = 1; k < shares_.size(); ++k) {
        static_cast<void>(graft.AddPiece(store_, shares_[k].Root));
        graft.Graft(shares_[k].AtShare, shares_[k].AtIndex, static_cast<int>(k));
    }
    // Lives through the whole build, so a file met under a second link is recognised as already
    // counted.
    tally::CountedLinks counted;
    const auto countLinks = [this, &counted](tally::TDirRecord& rec, int, std::int32_t index) {
        const auto it = links_.find(index);
        if (it == links_.end()) return;
        for (const tally::LinkedFile& link : it->second) {
            rec.OwnSize += tally::SizeValue::FromCount(counted.BytesToCount(link));
            rec.TotalSize = rec.OwnSize;
        }
    };
    return graft.Build(r, links_.empty() ? tally::TreeGraft::Visit() : countLinks);
}

}  // namespace cluster_walk
