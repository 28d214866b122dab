/*
 * Collects the records from the asked one up through the Parent links, then appends their names in
 * reverse order to the start path.
 */
#include "view/directory_path.h"

#include <algorithm>
#include <vector>

namespace view {

std::string DirectoryPath(const tally::DirectoryResult& r, std::int32_t index) {
    std::vector<std::int32_t> chain;
    // The start, whose Parent is negative, stays out: ResultPath already names it.
    for (std::int32_t i = index; r.Record(i).Parent >= 0; i = r.Record(i).Parent)
        chain.push_back(i);
    std::string path = r.Header().ResultPath;
    std::for_each(chain.rbegin(), chain.rend(), [&](std::int32_t i) {
        path += r.Record(i).Name.View();
        path += '/';
    });
    return path;
}

}  // namespace view
