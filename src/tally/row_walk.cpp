#include "tally/row_walk.h"

#include <algorithm>

namespace tally {

ListedRows::ListedRows(const DirectoryResult& r)
    : r_(&r),
      all_(!FilterActive(r.Filter())),
      // At least 256 levels are room in any case.
      current_(static_cast<std::size_t>(std::max<int>(r.Header().MaxLevel, 256)) + 2),
      last_(current_.size()),
      done_(r.Empty()) {}

}  // namespace tally
