#include "script_output/row_paths.h"

#include <string>
#include <utility>
#include <vector>

#include "tally/tree_walk.h"

namespace script_output {

void ForEachRecordPath(
    const tally::DirectoryResult& r,
    const std::function<bool(const tally::TDirRecord&, std::string_view)>& visit) {
    if (r.Empty()) return;
    std::vector<std::string> paths{r.Header().ResultPath};  // per level - 1: the path there
    if (!visit(r.Record(0), paths[0])) return;
    // An explicit stack of (record, next child): no recursion as deep as the tree.
    std::vector<std::pair<std::int32_t, std::int32_t>> stack{{0, r.Record(0).FirstChild}};
    while (!stack.empty()) {
        auto& [dir, next] = stack.back();
        const tally::TDirRecord& rec = r.Record(dir);
        if (rec.LastChild < rec.FirstChild || next > rec.LastChild) {
            stack.pop_back();
            continue;
        }
        const std::int32_t child = next++;
        const std::size_t depth = stack.size();  // the child's level - 1
        if (paths.size() <= depth) paths.resize(depth + 1);
        paths[depth] = paths[depth - 1];
        tally::AppendOnDiskName(r.Record(child), paths[depth]);
        paths[depth] += '/';
        if (!visit(r.Record(child), paths[depth])) return;
        stack.emplace_back(child, r.Record(child).FirstChild);
    }
}

}  // namespace script_output
