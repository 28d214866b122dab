#include "results_file/entry_names.h"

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
    return "";
}

}  // namespace results_file
