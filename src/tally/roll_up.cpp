/*
 * Turns each directory's own figures into totals, and derives from them which rows are listed, the
 * graph range and the name width. ResetTotals comes first on a table whose totals or parent links
 * are not ready, then RollUp, and only then does ListedCount have Listed marks to count. A second
 * RollUp without a reset would add the subdirectories again.
 */
#include "tally/roll_up.h"

#include <algorithm>
#include <limits>

namespace tally {

namespace {

void Widen(std::int16_t& width, const TDirRecord& rec) {
    // Level 1 has no indent; a name of length 8 at level 3 needs 8 + 2 * 2 = 12.
    const int w = static_cast<int>(rec.Name.View().size()) + 2 * (rec.Level - 1);
    if (w > width) width = static_cast<std::int16_t>(std::min<int>(w, INT16_MAX));
}

}  // namespace

void WidenNameWidth(DirectoryResult& r, const TDirRecord& rec) {
    std::int16_t width = r.Header().NameWidth;
    Widen(width, rec);
    r.SetNameWidth(width);
}

bool FilterActive(const ListingFilter& f) {
    return !f.ListThreshold.IsZero() || (f.CompareMode && !f.DecreaseThreshold.IsZero());
}

bool ShouldList(const ListingFilter& f, const TDirRecord& rec) {
    if (rec.Listed != 0) return true;
    if (rec.TotalSize >= f.ListThreshold) return true;
    if (f.CompareMode) {
        if (rec.TotalSize <= f.DecreaseThreshold) return true;
        if (f.IncludeUnchanged && (rec.OwnSize.IsZero() || rec.TotalSize.IsZero())) return true;
    }
    // Level 1 records are listed whatever their size.
    return rec.Level == 1;
}

void RollUp(DirectoryResult& r) {
    // Gathered here and stored once the pass is over.
    ResultHeader h = r.Header();
    const ListingFilter& filter = r.Filter();
    h.NameWidth = static_cast<std::int16_t>(std::min<std::size_t>(h.ResultPath.size(), INT16_MAX));
    const bool all = !FilterActive(filter);
    // Children have higher indexes than their parent, so going backwards completes a record's
    // total before it is added to the parent's.
    for (std::int32_t i = r.LastIndex(); i >= 0; --i) {
        TDirRecord& rec = r.EditRecord(i);
        if (rec.Parent >= 0) {
            const SizeValue t = rec.TotalSize;
            if (t > h.GraphMax) h.GraphMax = t;
            if (filter.CompareMode && t < h.GraphMin) h.GraphMin = t;
            const std::uint8_t listed = (rec.Listed != 0 || ShouldList(filter, rec)) ? 1 : 0;
            rec.Listed = listed;
            TDirRecord& parent = r.EditRecord(rec.Parent);
            parent.TotalFiles = AddCount(parent.TotalFiles, rec.TotalFiles);
            parent.TotalSize += t;
            parent.NewestFile = std::max(parent.NewestFile, rec.NewestFile);
            // A listed record makes its parent listed, and so on up to the start, even where the
            // parent fails the filter itself.
            if (parent.Listed == 0) parent.Listed = listed;
        } else {
            rec.Listed = 1;
            // The start directory enters the range with its own size only, not with the total of
            // the whole tree.
            if (rec.OwnSize > h.GraphMax) h.GraphMax = rec.OwnSize;
        }
        if (rec.Listed == 1 || all) Widen(h.NameWidth, rec);
    }
    if (h.GraphMax.IsZero()) {
        if (r.LastIndex() != 0) {
            // No record was above zero; this keeps the top of the range from being zero.
            h.GraphMax = kSizeKilo;
        } else {
            h.GraphMax = r.Record(0).TotalSize;
            h.GraphMin = SizeValue();
            if (h.GraphMax.IsNegative()) {
                // A lone record of -5 gives the range -5 to 0.
                h.GraphMin = h.GraphMax;
                h.GraphMax = SizeValue();
            }
        }
    }
    r.SetNameWidth(h.NameWidth);
    r.SetGraphRange(h.GraphMin, h.GraphMax);
}

std::int32_t ListedCount(const DirectoryResult& r) {
    if (!FilterActive(r.Filter())) return r.LastIndex() + 1;
    std::int32_t n = 0;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) n += r.Record(i).Listed != 0;
    return n;
}

void ResetTotals(DirectoryResult& r) {
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        TDirRecord& rec = r.EditRecord(i);
        rec.TotalFiles = rec.OwnFiles;
        rec.TotalSize = rec.OwnSize;
        rec.Listed = 0;
        // Children always follow their parent; a range outside the table is not followed.
        const std::int32_t first = std::max(rec.FirstChild, i + 1);
        // An empty or reversed range runs no iteration. With first above i, every link set here
        // points to a lower index, as RollUp's backward pass needs.
        const std::int32_t last = std::min(rec.LastChild, r.LastIndex());
        for (std::int32_t j = first; j <= last; ++j) r.EditRecord(j).Parent = i;
        // RollUp recognises the start directory by its negative Parent and adds it to nothing.
        if (i == 0) rec.Parent = -1;
    }
}

}  // namespace tally
