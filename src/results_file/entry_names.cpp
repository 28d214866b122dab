/*
 * Checks names for a directory tree: single names and start paths get a phrase for their fault,
 * and a table is searched for subdirectories of one directory that share a name. An empty phrase
 * means no fault, so callers test for that and not for null.
 */
#include "results_file/entry_names.h"

#include <algorithm>
#include <vector>

namespace results_file {

const char* NameFault(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it is \".\" or \"..\"";
    if (name.find('/') != std::string_view::npos) return "it holds a \"/\"";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL";
    return "";
}

const char* StartPathFault(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it holds a NUL";
    // A closing "/" is counted even when absent, so a path of exactly the limit passes only if it
    // ends in one.
    if (path.size() + (path.ends_with('/') ? 0 : 1) > kMaxStartPathLength)
        return "it is longer than 65535 bytes";
    return "";
}

std::optional<NamedTwice> FindNamedTwice(const tally::DirectoryResult& r) {
    std::vector<std::string_view> names;  // of one directory's subdirectories, sorted
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        names.clear();
        for (std::int32_t c = rec.FirstChild; c <= rec.LastChild; ++c)
            names.push_back(r.Record(c).Name.View());
        std::sort(names.begin(), names.end());
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice == names.end()) continue;
        std::vector<std::string_view> up;  // the names from the directory up to the start
        // Record 0, the start, is left out: a pair inside lib under usr gives "/usr/lib", a pair
        // directly in the start gives an empty text.
        for (std::int32_t d = i; d > 0; d = r.Record(d).Parent)
            up.push_back(r.Record(d).Name.View());
        std::string below;
        for (auto name = up.rbegin(); name != up.rend(); ++name) {
            below += '/';
            below += *name;
        }
        return NamedTwice{std::move(below), std::string(*twice)};
    }
    return std::nullopt;
}

}  // namespace results_file
