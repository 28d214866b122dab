#pragma once
// A comparison's sizes beside its changes: each directory's own size in the later result,
// or in the earlier one for a directory that only the earlier result holds. The records of
// a comparison hold only the changes; these are kept in memory while the table holds the
// comparison, so that a picture of it can show how large each directory is now.

#include <cstdint>
#include <optional>
#include <vector>

#include "tally/dir_record.h"
#include "tally/size_value.h"

namespace tally {

// Found by the record's name in the table's name store, which moves with the record when
// the table is sorted or its records are placed; the start directory has no stored name,
// and is found as the one record without one.
class LaterSizes {
public:
    // Notes rec's own later size; Seal() once all are noted, before any look-up.
    void Note(const TDirRecord& rec, SizeValue own);
    void Seal();
    void Clear() { entries_ = {}; }
    bool Empty() const { return entries_.empty(); }
    // rec's own later size; nullopt when none was noted for it.
    std::optional<SizeValue> Own(const TDirRecord& rec) const;

private:
    struct Entry {
        const unsigned char* Name;
        SizeValue Own;
    };
    std::vector<Entry> entries_;
};

}  // namespace tally
