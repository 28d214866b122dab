/*
 * Puts the counting of a result into words: space on disk outranks a cluster size, and a zero
 * cluster means sizes kept in plain bytes.
 */
#include "results_file/making_text.h"

namespace results_file {

QString WayText(const tally::Counting& counting) {
    if (counting.SpaceOnDisk) return QStringLiteral("space on disk");
    if (counting.Cluster.IsZero()) return QStringLiteral("sizes in bytes, not rounded");
    return QStringLiteral("sizes rounded up to clusters of ") +
           QString::number(static_cast<double>(counting.Cluster.Widen()), 'f', 0) +
           QStringLiteral(" bytes");
}

}  // namespace results_file
