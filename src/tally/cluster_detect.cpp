#include "tally/cluster_detect.h"

#include <QStringList>

#include "platform/message_box.h"

namespace tally {

namespace {

const QString kTestFileName = QStringLiteral("FREESPAC.TMP");
constexpr char kTestByte = 'Q';

struct TestFile {
    QString Path;
    int Handle;
};

QString WithSlash(const QString& directory) {
    return directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
}

// Creates the test file in the root of the file system, else in directory (the same file
// system); nullopt when neither place takes it.
std::optional<TestFile> CreateTestFile(platform::DetectFileSystem& fs, const QString& directory) {
    QStringList folders;
    const QString root = fs.RootOf(directory);
    if (!root.isEmpty()) folders << root;
    if (!folders.contains(WithSlash(directory))) folders << WithSlash(directory);
    for (const QString& folder : folders) {
        const QString path = folder + kTestFileName;
        const int handle = fs.CreateExclusive(path);
        if (handle >= 0) return TestFile{path, handle};
    }
    return std::nullopt;
}

// Writes the one byte, puts it on the disk and closes the file; false when any step fails.
bool FillTestFile(platform::DetectFileSystem& fs, const TestFile& file) {
    const bool written = fs.WriteByte(file.Handle, kTestByte) && fs.Flush(file.Handle);
    const bool closed = fs.Close(file.Handle);
    return written && closed;
}

std::optional<QString> CannotCreate(bool interactive) {
    if (interactive) {
        platform::MessageDlg(
            QStringLiteral("Cannot create file on drive, cannot calculate cluster size."),
            platform::MsgKind::Warning, platform::MsgButtons::Ok);
    }
    return QStringLiteral("0");
}

}  // namespace

std::optional<QString> DetectClusterSize(const QString& directory, int methodIndex,
                                         bool interactive, platform::DetectFileSystem& fs) {
    if (methodIndex == kDetectFromOS) {
        const std::int64_t unit = fs.ClusterBytes(directory);
        if (unit > 0) return QString::number(unit);
    }
    for (;;) {
        const std::int64_t before = fs.FreeBytes(directory);
        const std::optional<TestFile> file = CreateTestFile(fs, directory);
        if (!file) return CannotCreate(interactive);
        // A byte that cannot be written (no room for a cluster) is a file that cannot be made.
        if (!FillTestFile(fs, *file)) {
            fs.Remove(file->Path);
            return CannotCreate(interactive);
        }
        const std::int64_t after = fs.FreeBytes(directory);
        fs.Remove(file->Path);
        fs.SyncFileSystem(directory);
        const std::int64_t again = fs.FreeBytes(directory);

        if (again != before) {
            if (!interactive) return QStringLiteral("0");
            const auto answer = platform::MessageDlg(
                QStringLiteral(
                    "Cannot accurately obtain cluster size on drive. (possibly drive in use by "
                    "another program). Do you want to try again?"),
                platform::MsgKind::Confirmation, platform::MsgButtons::YesNo);
            if (answer == platform::MsgAnswer::Yes) continue;
            return std::nullopt;
        }
        // Fell by exactly the byte written: the file system allocates no whole clusters.
        if (before == after + 1) return QStringLiteral("0");
        if (before > after) return QString::number(before - after);
        if (!interactive) return QStringLiteral("0");
        platform::MessageDlg(QStringLiteral("Unable to detect cluster size."),
                             platform::MsgKind::Warning, platform::MsgButtons::Ok);
        return std::nullopt;
    }
}

std::optional<QString> DetectClusterSize(const QString& directory, int methodIndex,
                                         bool interactive) {
    platform::PosixDetectFileSystem fs;
    return DetectClusterSize(directory, methodIndex, interactive, fs);
}

}  // namespace tally
