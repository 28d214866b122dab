#pragma once
// A directory's own size summed entry by entry exactly as size-value additions in that
// order sum it, but in whole bytes while every partial sum stays below 2^40, where those
// additions are exact: most directories never leave whole bytes, and each entry then costs
// an integer addition.

#include <cstdint>

#include "tally/size_value.h"

namespace tally {

// A file's size rounded up to a whole number of clusters (unchanged for cluster 0).
SizeValue Rounded(std::int64_t size, SizeValue cluster);

class OwnSum {
public:
    // Begins at start; cluster is what each file is rounded up to and each entry counts.
    OwnSum(SizeValue start, SizeValue cluster);

    // + SizeValue::FromCount(bytes)
    void Add(std::int64_t bytes);
    // + Rounded(size, cluster)
    void AddRounded(std::int64_t size);
    // + cluster
    void AddCluster();
    SizeValue Value() const { return whole_ ? SizeValue::FromCount(bytes_) : value_; }

private:
    // Adds n bytes when the sum stays whole; false, leaving whole bytes, when it would not.
    bool AddWhole(std::int64_t n);
    void Leave();

    const SizeValue cluster_;
    std::int64_t clusterBytes_ = -1;  // the cluster in whole bytes; -1 when it is not whole
    bool whole_ = false;              // the sum is bytes_, else value_
    std::int64_t bytes_ = 0;
    SizeValue value_;
};

}  // namespace tally
