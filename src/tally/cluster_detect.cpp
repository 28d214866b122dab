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

// What one measurement by the test file found.
enum class Reading {
    Measured,      // Bytes holds the cluster size (0: no whole clusters)
    CannotCreate,  // the test file could not be made or written
    Unanswered,    // the file system gave no free space
    Changed,       // something else changed the free space meanwhile
    NotFallen,     // the free space did not fall
};

struct Measurement {
    Reading Kind;
    std::int64_t Bytes = 0;
};

// Measurements made before a busy drive counts as one whose free space keeps changing.
constexpr int kMeasurements = 5;

// The three readings of the free space around the one-byte test file.
Measurement MeasureOnce(platform::DetectFileSystem& fs, const QString& directory) {
    const std::int64_t before = fs.FreeBytes(directory);
    const std::optional<TestFile> file = CreateTestFile(fs, directory);
    if (!file) return {Reading::CannotCreate};
    // A byte that cannot be written (no room for a cluster) is a file that cannot be made.
    if (!FillTestFile(fs, *file)) {
        fs.Remove(file->Path);
        return {Reading::CannotCreate};
    }
    const std::int64_t after = fs.FreeBytes(directory);
    fs.Remove(file->Path);
    fs.SyncFileSystem(directory);
    const std::int64_t again = fs.FreeBytes(directory);
    if (before < 0 || after < 0 || again < 0) return {Reading::Unanswered};
    if (again != before) return {Reading::Changed};
    // Fell by exactly the byte written: the file system allocates no whole clusters.
    if (before == after + 1) return {Reading::Measured, 0};
    if (before > after) return {Reading::Measured, before - after};
    return {Reading::NotFallen};
}

// Measures until one measurement holds, kMeasurements at most; the last one.
Measurement Measure(platform::DetectFileSystem& fs, const QString& directory) {
    Measurement m{Reading::Changed};
    for (int i = 0; i < kMeasurements; ++i) {
        m = MeasureOnce(fs, directory);
        if (m.Kind != Reading::Changed && m.Kind != Reading::NotFallen) break;
    }
    return m;
}

// Why no measurement held, for a call that shows nothing.
QString TroubleOf(Reading kind) {
    switch (kind) {
        case Reading::CannotCreate:
            return QStringLiteral("no test file can be made there");
        case Reading::Changed:
            return QStringLiteral("its free space changed during each of ") +
                   QString::number(kMeasurements) +
                   QStringLiteral(" measurements (the drive is in use)");
        default:
            return QStringLiteral("its free space did not fall when a test file was written");
    }
}

// Without a measurement a call that shows nothing takes the file system's own allocation
// unit, and "0" only when the file system gives none.
Detection UnitInstead(platform::DetectFileSystem& fs, const QString& directory, Reading kind) {
    const std::int64_t unit = fs.ClusterBytes(directory);
    QString note = QStringLiteral("the cluster size of ") + directory +
                   QStringLiteral(" could not be measured: ") + TroubleOf(kind);
    if (unit <= 0) return {QStringLiteral("0"), note + QStringLiteral("; 0 is used.")};
    return {QString::number(unit), note + QStringLiteral("; the file system's unit, ") +
                                       QString::number(unit) + QStringLiteral(", is used.")};
}

}  // namespace

Detection DetectClusterSize(const QString& directory, int methodIndex,
                            platform::MessageResponder* interactive,
                            platform::DetectFileSystem& fs) {
    if (methodIndex == kDetectFromOS) {
        const std::int64_t unit = fs.ClusterBytes(directory);
        if (unit > 0) return {QString::number(unit), {}};
    }
    for (;;) {
        const Measurement m = Measure(fs, directory);
        if (m.Kind == Reading::Measured) return {QString::number(m.Bytes), {}};
        // A file system that does not answer has no unit to give either.
        if (!interactive && m.Kind == Reading::Unanswered) return {QStringLiteral("0"), {}};
        if (!interactive) return UnitInstead(fs, directory, m.Kind);
        if (m.Kind == Reading::CannotCreate) {
            platform::MessageDlg(
                *interactive,
                QStringLiteral("Cannot create file on drive, cannot calculate cluster size."),
                platform::MsgKind::Warning, platform::MsgButtons::Ok);
            return {QStringLiteral("0"), {}};
        }
        if (m.Kind == Reading::Changed) {
            const auto answer = platform::MessageDlg(
                *interactive,
                QStringLiteral(
                    "Cannot accurately obtain cluster size on drive. (possibly drive in use by "
                    "another program). Do you want to try again?"),
                platform::MsgKind::Confirmation, platform::MsgButtons::YesNo);
            if (answer == platform::MsgAnswer::Yes) continue;
            return {};
        }
        platform::MessageDlg(*interactive, QStringLiteral("Unable to detect cluster size."),
                             platform::MsgKind::Warning, platform::MsgButtons::Ok);
        return {};
    }
}

Detection DetectClusterSize(platform::ProbeSession& probe, const QString& directory,
                            int methodIndex, platform::MessageResponder* interactive) {
    platform::PosixDetectFileSystem fs(probe);
    return DetectClusterSize(directory, methodIndex, interactive, fs);
}

}  // namespace tally
