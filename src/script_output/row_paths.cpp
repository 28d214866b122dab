#include "script_output/row_paths.h"

#include <string>
#include <utility>
#include <vector>

namespace script_output {

void ForEachRecordPath(
    const tally::DirectoryResult& r,
    const std::function<bool(const tally::TDirRecord&, std::string_view)>& visit) {
    if (r.Empty()) return;
    // One path, cut back to the parent's length for each child: the length per level - 1
    // (paths of their own per level would cost the square of a deep chain's depth).
    std::string path = r.Header().ResultPath;
    std::vector<std::size_t> lengths{path.size()};
    if (!visit(r.Record(0), path)) return;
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
        path.resize(lengths[depth - 1]);
        path += r.Record(child).Name.View();
        path += '/';
        if (lengths.size() <= depth) lengths.resize(depth + 1);
        lengths[depth] = path.size();
        if (!visit(r.Record(child), path)) return;
        stack.emplace_back(child, r.Record(child).FirstChild);
    }
}

}  // namespace script_output
