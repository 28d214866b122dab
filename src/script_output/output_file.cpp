#include "script_output/output_file.h"

#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <optional>

#include "platform/file_access.h"
#include "platform/message_box.h"
#include "platform/screen_cursor.h"

namespace script_output {

namespace {
tally::Outcome Fail(const QString& fileName) {
    platform::MessageDlg(
        QStringLiteral("An error occurred while attempting to create ") + fileName + '.',
        platform::MsgKind::Error, platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}

bool WriteStandardOutput(const std::function<bool(QIODevice&)>& write) {
    std::fflush(stdout);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return false;
    const bool written = write(out) && out.flush();
    return written && std::fflush(stdout) == 0;
}
}  // namespace

bool IsStandardOutput(const QString& fileName) {
    return fileName == QLatin1String("-") || fileName == QLatin1String("/dev/stdout");
}

tally::Outcome WriteOutputFile(const QString& fileName,
                               const std::function<bool(QIODevice&)>& write) {
    platform::Hourglass busy;
    if (IsStandardOutput(fileName))
        return WriteStandardOutput(write) ? tally::Outcome::Done : Fail(fileName);
    const std::optional<QString> target = platform::SaveTargetOf(fileName);
    if (!target) return Fail(fileName);
    QSaveFile file(*target);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return Fail(fileName);
    platform::KeepOwnerAndMode(file.handle(), *target);
    if (!write(file) || !file.commit()) return Fail(fileName);
    return tally::Outcome::Done;
}

}  // namespace script_output
