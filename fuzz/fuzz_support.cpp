/*
 * Gives the fuzz targets a file holding the input's bytes and a check of the record paths of a
 * result, both ending the process with abort on failure, which the fuzzer reports as a crash.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <set>
#include <string>

#include "script_output/row_paths.h"

namespace fuzz_support {

// The process number in the name keeps fuzzers running side by side apart. Within one process the
// next input with the same suffix overwrites the file, and Truncate drops what a longer one left.
QString InputFile(const std::uint8_t* data, std::size_t size, const char* suffix) {
    const QString name = QDir::tempPath() + QStringLiteral("/quillmere-fuzz-") +
                         QString::number(::getpid()) + QLatin1String(suffix);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
        static_cast<qint64>(size))
        std::abort();
    return name;
}

void CheckRowPaths(const tally::DirectoryResult& r) {
    const std::string& start = r.Header().ResultPath;
    std::set<std::string, std::less<>> seen;
    script_output::ForEachRecordPath(r, [&](const tally::TDirRecord&, std::string_view path) {
        if (path.find('\0') != std::string_view::npos) std::abort();
        // An older file's names are in a display form: DOCS and Docs are both Docs there.
        if (!seen.emplace(path).second && r.Header().Making.ExactNames) std::abort();
        if (path.size() <= start.size()) return true;  // the start directory
        std::string_view below = path.substr(start.size());
        // The "/" after a start path that has none at its end.
        if (!start.empty() && start.back() != '/' && below.front() == '/') below.remove_prefix(1);
        if (below.back() != '/') std::abort();
        below.remove_suffix(1);
        // Takes the names between slashes one at a time: with the start "/srv/", the path
        // "/srv/a/b/" leaves "a/b" here, giving "a" and then "b". Two slashes in a row would give
        // an empty name and abort.
        for (;;) {
            const std::size_t slash = below.find('/');
            const std::string_view name = below.substr(0, slash);
            if (name.empty() || name == "." || name == "..") std::abort();
            if (slash == std::string_view::npos) return true;
            below.remove_prefix(slash + 1);
        }
    });
}

}  // namespace fuzz_support
