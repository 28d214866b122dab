#include "tally/own_sum.h"

#include <cmath>

namespace tally {

namespace {
// Below this every whole number and every sum of two is exact in a size value.
constexpr std::int64_t kExactBelow = std::int64_t{1} << 40;

// v in whole bytes below kExactBelow; -1 when it is not such a number.
std::int64_t WholeBytes(SizeValue v) {
    const Extended x = v.Widen();
    if (x < 0 || x >= kExactBelow || x != std::trunc(x)) return -1;
    return static_cast<std::int64_t>(x);
}
}  // namespace

SizeValue Rounded(std::int64_t size, SizeValue cluster) {
    SizeValue f = SizeValue::Narrow(static_cast<Extended>(size));
    const Extended c = cluster.Widen();
    if (c > 0) {
        const SizeValue q = SizeValue::Narrow(std::trunc(f.Widen() / c));
        const SizeValue m = SizeValue::Narrow(c * q.Widen());
        if (m != f) f = SizeValue::Narrow(m.Widen() + c);
    }
    return f;
}

OwnSum::OwnSum(SizeValue start, SizeValue cluster)
    : cluster_(cluster), clusterBytes_(WholeBytes(cluster)), value_(start) {
    bytes_ = WholeBytes(start);
    whole_ = bytes_ >= 0;
}

void OwnSum::Add(std::int64_t bytes) {
    if (!AddWhole(bytes)) value_ += SizeValue::FromCount(bytes);
}

// For a size and a cluster below 2^40 the quotient, the product and the sum that Rounded
// makes are whole numbers below 2^41, exact in its extended precision; the result is the
// whole-number rounding when it is below 2^40.
void OwnSum::AddRounded(std::int64_t size) {
    if (whole_ && clusterBytes_ >= 0 && size >= 0 && size < kExactBelow) {
        std::int64_t rounded = size;
        if (clusterBytes_ > 0 && size % clusterBytes_ != 0)
            rounded = (size / clusterBytes_ + 1) * clusterBytes_;
        if (AddWhole(rounded)) return;
    }
    Leave();
    value_ += Rounded(size, cluster_);
}

void OwnSum::AddCluster() {
    if (clusterBytes_ >= 0 && AddWhole(clusterBytes_)) return;
    Leave();
    value_ += cluster_;
}

bool OwnSum::AddWhole(std::int64_t n) {
    if (whole_ && n >= 0 && n < kExactBelow - bytes_) {
        bytes_ += n;
        return true;
    }
    Leave();
    return false;
}

void OwnSum::Leave() {
    if (!whole_) return;
    value_ = SizeValue::FromCount(bytes_);
    whole_ = false;
}

}  // namespace tally
