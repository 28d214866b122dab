/*
 * Lays several tables out as one tree, breadth first. AddPiece and Graft only note which piece
 * stands where; Build does the work, using the table it fills as its own queue: each record, taken
 * in index order, appends its children at the end. A list kept in step with the records remembers
 * the place each came from, and Resolve turns that place into the one holding the contents.
 */
#include "tally/graft.h"

#include <limits>
#include <new>

#include "tally/tree_walk.h"

namespace tally {

int TreeGraft::AddPiece(const DirectoryResult& table, std::int32_t root) {
    pieces_.push_back({&table, root});
    return static_cast<int>(pieces_.size()) - 1;
}

void TreeGraft::Graft(int at, std::int32_t index, int piece) {
    grafts_[Key({at, index})] = piece;
}

TreeGraft::Place TreeGraft::Resolve(Place p) const {
    // A piece grafted into itself, directly or not, would never end: at most one step per piece.
    for (std::size_t steps = 0; steps <= pieces_.size(); ++steps) {
        const auto it = grafts_.find(Key(p));
        if (it == grafts_.end()) return p;
        // With piece 2 (root 0) grafted at record 7 of piece 0, {0, 7} becomes {2, 0}, which is
        // looked up in turn.
        p = {it->second, pieces_[static_cast<std::size_t>(it->second)].Root};
    }
    return p;
}

bool TreeGraft::Build(DirectoryResult& r, const Visit& visit) const {
    r.FreeDirRecords();
    // The source of every record laid out: where its name is, and where its contents are.
    std::vector<Place> named;
    try {
        const Piece& top = pieces_[0];
        if (top.Root > top.Table->LastIndex()) return false;
        named.push_back({0, top.Root});
        if (!AddDirRecord(r, -1, 1, top.Table->Record(top.Root).Name.View())) return false;
        for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
            const Place from = Resolve(named[static_cast<std::size_t>(i)]);
            const DirectoryResult& piece = *pieces_[static_cast<std::size_t>(from.Piece)].Table;
            const TDirRecord& source = piece.Record(from.Index);
            TDirRecord& rec = r.EditRecord(i);
            rec.OwnFiles = rec.TotalFiles = source.OwnFiles;
            rec.OwnSize = rec.TotalSize = source.OwnSize;
            rec.Marks = source.Marks;
            rec.Listed = 0;
            r.NoteLevel(rec.Level);
            if (visit) visit(rec, from.Piece, from.Index);
            rec.FirstChild = r.LastIndex() + 1;
            // A directory at the deepest level an int16 holds gets no children, as Level + 1 would
            // not fit.
            if (rec.Level < std::numeric_limits<std::int16_t>::max()) {
                const auto level = static_cast<std::int16_t>(rec.Level + 1);
                const std::int32_t last = std::min(source.LastChild, piece.LastIndex());
                for (std::int32_t c = std::max(source.FirstChild, from.Index + 1); c <= last; ++c) {
                    named.push_back({from.Piece, c});
                    if (!AddDirRecord(r, i, level, piece.Record(c).Name.View())) return false;
                }
            }
            // Without children the range is empty: if the table ends at 9, FirstChild is 10 and
            // LastChild 9.
            r.EditRecord(i).LastChild = r.LastIndex();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace tally
