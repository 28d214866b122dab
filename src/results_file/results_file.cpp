#include "results_file/results_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/file_access.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "platform/screen_cursor.h"
#include "platform/services.h"
#include "results_file/byte_stream.h"
#include "results_file/child_ranges.h"
#include "results_file/entry_names.h"
#include "results_file/export_reader.h"
#include "results_file/results_trailer.h"
#include "tally/roll_up.h"

namespace results_file {

namespace {

constexpr std::string_view kMagic = "QMF16002";
constexpr std::size_t kMaxNameLength = 255;
// Record 0 carries the start path, as long as its 16-bit length holds: a path may be
// longer than the 4096 bytes a system call takes (an export may start at one).
constexpr std::size_t kMaxPathLength = kMaxStartPathLength;
// The day after 31 December 9999.
constexpr double kEndOfDays = 3652060;

const QString kDamaged = QStringLiteral("File is corrupt and cannot be opened.");
const QString kNotSaved = QStringLiteral("File is not a Quillmere saved file.");

tally::Outcome Warn(platform::MessageResponder& boxes, const QString& text) {
    platform::MessageDlg(boxes, text, platform::MsgKind::Warning, platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}
tally::Outcome Fail(platform::MessageResponder& boxes, const QString& text) {
    platform::MessageDlg(boxes, text, platform::MsgKind::Error, platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}
// A file cut short: what was read is still shown.
void ShowCutShort(platform::MessageResponder& boxes, std::int32_t readAfterFirst) {
    platform::MessageDlg(boxes,
                         QStringLiteral("File may be corrupt, ") + QString::number(readAfterFirst) +
                             QStringLiteral(" directories read."),
                         platform::MsgKind::Error, platform::MsgButtons::Ok);
}

// ---- writing

// Bytes of the file WriteRecords writes: the magic, time and free space, then per record
// its fixed fields, name and marker, then the trailer.
qint64 SavedSize(const tally::DirectoryResult& r, const std::string& trailer) {
    if (r.Empty()) return 0;
    constexpr qint64 kHead = 8 + 8 + 6;
    constexpr qint64 kRecord = 2 + 4 + 4 + 4 + 6 + 2 + 1;
    qint64 size = kHead + kRecord * (qint64{r.LastIndex()} + 1) +
                  static_cast<qint64>(std::min(r.Header().ResultPath.size(), kMaxPathLength));
    for (std::int32_t i = 1; i <= r.LastIndex(); ++i) {
        size += static_cast<qint64>(r.Record(i).Name.View().size());
    }
    return size + static_cast<qint64>(trailer.size());
}

void WriteRecords(const tally::DirectoryResult& r, const std::string& trailer, ByteWriter& out) {
    if (r.Empty()) return;
    out.Bytes(kMagic);
    out.Double(r.Header().ResultTime);
    out.Size(r.Header().FreeSpace);
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        out.Int16(rec.Level);
        out.Int32(rec.FirstChild);
        out.Int32(rec.LastChild);
        out.Int32(rec.OwnFiles);
        out.Size(rec.OwnSize);
        const std::string_view name =
            i == 0 ? std::string_view(r.Header().ResultPath).substr(0, kMaxPathLength)
                   : rec.Name.View();
        out.UInt16(static_cast<std::uint16_t>(name.size()));
        out.Bytes(name);
        out.Byte(i == r.LastIndex() ? 'e' : 'c');
    }
    out.Bytes(trailer);
}

// ---- reading

// Characters 6 to 8 as a decimal integer (leading blanks and a sign allowed).
std::optional<int> VersionOf(std::string_view magic) {
    if (magic.size() < kMagic.size()) return std::nullopt;
    // "QMF16002" gives "002" and so 2, and " -1" gives -1. A blank after the digits, as in "2  ",
    // is no digit and gives no version.
    const std::string_view s = magic.substr(5, 3);
    std::size_t k = s.find_first_not_of(' ');
    if (k == std::string_view::npos) return std::nullopt;
    const bool negative = s[k] == '-';
    if (s[k] == '-' || s[k] == '+') ++k;
    if (k == s.size()) return std::nullopt;
    // Three characters at most are read, so v stays below 1000 and cannot overflow.
    int v = 0;
    for (; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
        v = v * 10 + (s[k] - '0');
    }
    return negative ? -v : v;
}

// The refusal text for the first eight bytes, or an empty text for version 2.
QString RefusalOf(std::string_view magic) {
    // The number is judged before the prefix: a text without one is no saved file, whatever it
    // starts with. With a number, "QMF32002" gets the message about Windows 95, and only the right
    // prefix gets as far as the version comparison.
    const std::optional<int> version = VersionOf(magic);
    if (!version) return kNotSaved;
    const std::string_view prefix = magic.substr(0, 5);
    if (prefix != kMagic.substr(0, 5)) {
        return prefix == "QMF32"
                   ? QStringLiteral("Cannot open Windows 95 versions with Windows 3.1 program")
                   : QStringLiteral("File is not a Quillmere saved file");
    }
    if (*version > 2) {
        return QStringLiteral(
            "This file was saved with a later version of the Quillmere program. Please upgrade "
            "to open this file.");
    }
    if (*version < 2) return QStringLiteral("This file version is no longer supported.");
    return {};
}

bool SaneSize(tally::SizeValue v) {
    // The bound holds for either sign and is itself refused. Free space and each record's own size
    // must pass before they enter the table.
    return std::fabs(v.Widen()) < tally::kSizeBound.Widen();
}
bool SaneTime(double t) {
    // The end is exclusive: 3652059.5, within the last day, passes and 3652060 does not.
    return std::isfinite(t) && t >= 0 && t < kEndOfDays;
}

enum class RecordRead { Whole, CutShort, NameTooLong };

// One stored record; marker is '\0' when the file ends right before it.
RecordRead ReadRecord(ByteReader& in, std::size_t maxName, tally::TDirRecord& rec,
                      std::string& name, char& marker) {
    std::uint16_t length = 0;
    if (!in.Int16(rec.Level) || !in.Int32(rec.FirstChild) || !in.Int32(rec.LastChild) ||
        !in.Int32(rec.OwnFiles) || !in.Size(rec.OwnSize) || !in.UInt16(length)) {
        return RecordRead::CutShort;
    }
    // Checked before the name is read: a length over the limit means damage, while a permitted
    // length with too few bytes behind it means a file cut short.
    if (length > maxName) return RecordRead::NameTooLong;
    if (!in.Bytes(name, length)) return RecordRead::CutShort;
    // A record without its marker is still whole and is kept; the '\0' makes ReadBody stop after
    // appending it.
    if (!in.Byte(marker)) marker = '\0';
    return RecordRead::Whole;
}

enum class BodyRead { Complete, CutShort, Damaged };

// After the records read to their "e": the trailer, or an older file's nothing.
BodyRead ReadMaking(tally::DirectoryResult& r, ByteReader& in) {
    tally::ResultMaking making;
    TrailerFacts facts;
    if (ReadTrailer(in, making, facts) == TrailerRead::Damaged) return BodyRead::Damaged;
    // The newest files are one for each record, or none.
    if (!facts.Newest.empty() && facts.Newest.size() != static_cast<std::size_t>(r.LastIndex()) + 1)
        return BodyRead::Damaged;
    for (std::size_t i = 0; i < facts.Newest.size(); ++i)
        r.EditRecord(static_cast<std::int32_t>(i)).NewestFile = facts.Newest[i];
    r.SetMaking(std::move(making));
    r.SetFacts(std::move(facts.Facts));
    return BodyRead::Complete;
}

// What the trailer keeps of the facts of r: what it holds, and its records' newest files
// when it knows the ages.
TrailerFacts FactsOf(const tally::DirectoryResult& r) {
    TrailerFacts facts{r.Header().Facts, {}};
    if (!facts.Facts.Asked.Ages || r.Filter().CompareMode) return facts;
    facts.Newest.reserve(static_cast<std::size_t>(r.LastIndex()) + 1);
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
        facts.Newest.push_back(r.Record(i).NewestFile);
    return facts;
}

// The header values after the magic and the records, appended to the table as they are
// read in full. A record cut short by the end of the file is not appended.
BodyRead ReadBody(tally::DirectoryResult& r, ByteReader& in) {
    double time = 0;
    tally::SizeValue free;
    if (!in.Double(time) || !in.Size(free)) return BodyRead::Damaged;
    if (!SaneTime(time) || !SaneSize(free)) return BodyRead::Damaged;
    r.SetResultTime(time);
    r.SetFreeSpace(free);

    std::string name;
    char marker = 'c';
    for (std::int32_t i = 0; marker == 'c'; ++i) {
        tally::TDirRecord rec{};
        const RecordRead got =
            ReadRecord(in, i == 0 ? kMaxPathLength : kMaxNameLength, rec, name, marker);
        if (got == RecordRead::NameTooLong) return BodyRead::Damaged;
        if (got == RecordRead::CutShort) return BodyRead::CutShort;
        if (!SaneSize(rec.OwnSize)) return BodyRead::Damaged;
        // A name no entry on disk has would make two rows of one path, or one of none.
        if (*(i == 0 ? StartPathFault(name) : NameFault(name)) != '\0') return BodyRead::Damaged;
        tally::TDirRecord* to = r.GetDirRecord(i);
        if (!to) return BodyRead::CutShort;  // more records than a table holds
        rec.Parent = -1;
        rec.TotalFiles = rec.OwnFiles;
        rec.TotalSize = rec.OwnSize;
        rec.Listed = 0;
        rec.Marks = 0;
        *to = rec;
        if (i == 0) {
            r.SetResultPath(name);
        } else {
            r.SetName(*to, name);
        }
        r.NoteLevel(rec.Level);
        if (marker != 'c' && marker != 'e') return BodyRead::CutShort;
    }
    return ReadMaking(r, in);
}

static_assert(tally::kMaxRecords == 2147483647, "a message below names the table's capacity");

// Reads the export open in file and says how that ended.
// shownName: the file as a message names it.
tally::Outcome ReadExportFile(const platform::Services& services, tally::DirectoryResult& r,
                              QFile& file, const QString& shownName, tally::Counting counting,
                              const ReadWatch& watch) {
    ExportRead read;
    {
        const platform::Hourglass busy(services.Desktop);
        WatchedInput input(file, watch);
        read = ReadExport(r, input, counting);
        file.close();
    }
    switch (read.End) {
        case ExportEnd::Complete:
            return tally::Outcome::Done;
        case ExportEnd::CutShort:
            ShowCutShort(services.Messages, r.LastIndex());
            return tally::Outcome::Done;
        case ExportEnd::NotExport:
            return Warn(services.Messages,
                        QStringLiteral("File is neither a Quillmere saved file nor a disk usage "
                                       "export of ncdu or gdu."));
        case ExportEnd::OtherVersion:
            return Warn(services.Messages,
                        QStringLiteral("This disk usage export is of format version ") +
                            QString::number(read.Version) +
                            QStringLiteral(". Only version 1 can be read."));
        case ExportEnd::Empty:
            return Warn(services.Messages,
                        QStringLiteral("The disk usage export holds no directory."));
        case ExportEnd::Damaged:
            return Warn(services.Messages, kDamaged);
        case ExportEnd::TableFull:
            return Fail(services.Messages,
                        QStringLiteral("The directory table is full: more than 2,147,483,647 "
                                       "directories. The export cannot be read."));
        case ExportEnd::NoMemory:
            return Fail(services.Messages,
                        QStringLiteral("There is not enough memory for the directory table. The "
                                       "export cannot be read."));
        case ExportEnd::Overflow:
            return Fail(services.Messages,
                        QStringLiteral("Floating point overflow. The export cannot be read."));
        case ExportEnd::BadEntry:
            return Fail(services.Messages, QStringLiteral("The disk usage export ") + shownName +
                                               QStringLiteral(" cannot be read: ") +
                                               QString::fromStdString(read.Problem) + '.');
    }
    return Warn(services.Messages, kDamaged);
}

// An export piped in: read as it comes, never held whole.
tally::Outcome ReadStandardInput(const platform::Services& services, tally::DirectoryResult& r,
                                 QFile& file, tally::Counting counting, const ReadWatch& watch) {
    if (!file.open(stdin, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return Fail(services.Messages,
                    QStringLiteral("An error occurred while attempting to open standard input."));
    r.ResetShape();
    if (!StartsLikeExport(file.peek(kExportHeadBytes)))
        return Warn(services.Messages,
                    QStringLiteral("Standard input is not a disk usage export of ncdu or gdu."));
    return ReadExportFile(services, r, file, QStringLiteral("on standard input"), counting, watch);
}

}  // namespace

tally::Outcome WriteResultsFile(const platform::Services& services, const tally::DirectoryResult& r,
                                const QString& fileName) {
    const QString failure =
        QStringLiteral("An error occurred while attempting to create ") + fileName + '.';
    const platform::SaveTarget target = platform::SaveTargetOf(fileName);
    if (!target.Path) return Fail(services.Messages, failure + ' ' + target.Refusal + '.');
    platform::SaveFile file;
    bool written = false;
    {
        const platform::Hourglass busy(services.Desktop);
        const std::string trailer = TrailerBytes(r.Header().Making, FactsOf(r));
        if (file.Open(*target.Path, SavedSize(r, trailer))) {
            ByteWriter out(file.Device());
            WriteRecords(r, trailer, out);
            // A short write shows in the count of bytes that Commit checks.
            std::ignore = out.Finish();
            written = file.Commit();
        }
    }
    return written ? tally::Outcome::Done
                   : Fail(services.Messages, failure + ' ' + file.ErrorText() + '.');
}

tally::Outcome ReadResultsFile(const platform::Services& services, tally::DirectoryResult& r,
                               const QString& fileName, tally::Counting counting,
                               const ReadWatch& watch) {
    r.FreeDirRecords();
    r.SetFacts({});
    QFile file;
    if (fileName == QLatin1String("-"))
        return ReadStandardInput(services, r, file, counting, watch);
    switch (platform::OpenRegularForReading(fileName, file)) {
        case platform::OpenedFile::Opened:
            break;
        case platform::OpenedFile::NotRegular:
            return Warn(services.Messages, kNotSaved);
        case platform::OpenedFile::Failed:
            return Fail(
                services.Messages,
                QStringLiteral("An error occurred while attempting to open ") + fileName + '.');
    }
    r.ResetShape();
    r.SetMaking({});
    if (StartsLikeExport(file.peek(kExportHeadBytes)))
        return ReadExportFile(services, r, file, fileName, counting, watch);
    WatchedInput input(file, watch);
    ByteReader in(input);
    std::string magic;
    in.Bytes(magic, kMagic.size());
    if (const QString refusal = RefusalOf(magic); !refusal.isEmpty())
        return Warn(services.Messages, refusal);

    BodyRead body = BodyRead::Damaged;
    std::int32_t readAfterFirst = -1;  // records after the first read in full
    bool usable = false;
    {
        const platform::Hourglass busy(services.Desktop);
        body = ReadBody(r, in);
        file.close();
        readAfterFirst = r.LastIndex();
        if (body == BodyRead::CutShort) ClipChildRanges(r);
        // Two directories of one name in one are damage, but in an older file, whose names
        // are in a display form (DOCS and Docs both Docs).
        usable = body != BodyRead::Damaged && FormsTree(r) &&
                 (!r.Header().Making.ExactNames || !FindNamedTwice(r));
        if (usable) {
            tally::ResetTotals(r);
            tally::RollUp(r);
        } else {
            r.FreeDirRecords();
            r.ResetShape();
        }
    }
    if (!usable) return Warn(services.Messages, kDamaged);
    if (body == BodyRead::CutShort) ShowCutShort(services.Messages, readAfterFirst);
    return tally::Outcome::Done;
}

}  // namespace results_file
