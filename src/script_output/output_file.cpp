/*
 * Runs a write callback on standard output or on a save, and turns each failure into an error box
 * and Outcome::Failed. For a file the order is fixed: find the target, open, write, commit. A
 * return before Commit leaves the old file in place.
 */
#include "script_output/output_file.h"

#include <QFile>
#include <cstdio>

#include "platform/file_access.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/screen_cursor.h"
#include "platform/services.h"

namespace script_output {

namespace {
// reason: why, as the system words it ("" when it gives none).
tally::Outcome Fail(platform::MessageResponder& boxes, const QString& fileName,
                    const QString& reason = {}) {
    QString text = QStringLiteral("An error occurred while attempting to create ") + fileName + '.';
    if (!reason.isEmpty()) text += ' ' + reason + '.';
    platform::MessageDlg(boxes, text, platform::MsgKind::Error, platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}

bool WriteStandardOutput(const std::function<bool(QIODevice&)>& write) {
    // Sends out what was printed through stdio earlier, so that it comes before the listing.
    std::fflush(stdout);
    QFile out;
    // DontCloseHandle keeps stdout open when out is destroyed, so the program can still print
    // afterwards.
    if (!out.open(stdout, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) return false;
    // Both layers buffer, so an error such as a full disk may show only in one of the flushes;
    // each result counts.
    const bool written = write(out) && out.flush();
    return written && std::fflush(stdout) == 0;
}
}  // namespace

bool IsStandardOutput(const QString& fileName) {
    return fileName == QLatin1String("-") || fileName == QLatin1String("/dev/stdout");
}

tally::Outcome WriteOutputFile(const platform::Services& services, const QString& fileName,
                               const std::function<bool(QIODevice&)>& write) {
    const platform::Hourglass busy(services.Desktop);
    if (IsStandardOutput(fileName))
        return WriteStandardOutput(write) ? tally::Outcome::Done
                                          : Fail(services.Messages, fileName);
    const platform::SaveTarget target = platform::SaveTargetOf(fileName);
    // No path means that the target was refused, and the box then gives the reason.
    if (!target.Path) return Fail(services.Messages, fileName, target.Refusal);
    platform::SaveFile file;
    if (!file.Open(*target.Path, std::nullopt))
        return Fail(services.Messages, fileName, file.ErrorText());
    // A write that failed has its reason in the device; the save is given up.
    if (!write(file.Device()))
        return Fail(services.Messages, fileName, file.Device().errorString());
    if (!file.Commit()) return Fail(services.Messages, fileName, file.ErrorText());
    return tally::Outcome::Done;
}

}  // namespace script_output
