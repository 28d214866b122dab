#include "platform/program_file.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/name_text.h"

namespace platform {

namespace {
constexpr char kProgramName[] = "quillmere";
constexpr char kWindowProgramName[] = "quillmere-window";

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A bare name gives "."; "/quillmere" gives "", to which the callers add the slash again.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}
}  // namespace

QString ProgramFile() {
    const QString self = QCoreApplication::applicationFilePath();
    if (QFileInfo(self).fileName() != QLatin1String(kWindowProgramName)) return self;
    const std::string folder = FolderOf(NameBytes(self));
    for (const std::string& candidate :
         {folder + '/' + kProgramName,
          folder + '/' + QUILLMERE_PROGRAM_FROM_WINDOW + '/' + kProgramName}) {
        if (Executable(candidate)) return QDir::cleanPath(DecodedName(candidate.c_str()));
    }
    return self;
}

QString ProgramDirectory() {
    return QFileInfo(ProgramFile()).absolutePath();
}

std::string WindowProgramFor(const std::string& program) {
    const std::string folder = FolderOf(program);
    for (const std::string& candidate :
         {folder + '/' + kWindowProgramName,
          folder + '/' + QUILLMERE_WINDOW_FROM_PROGRAM + '/' + kWindowProgramName}) {
        if (Executable(candidate)) return candidate;
    }
    return {};
}

}  // namespace platform
