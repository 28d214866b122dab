#include "results_file/export_reader.h"

#include <QDateTime>
#include <QFile>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_access.h"
#include "results_file/export_tree.h"
#include "results_file/json_pull.h"
#include "tally/roll_up.h"

namespace results_file {

namespace {

using Token = JsonPull::Token;

constexpr std::int32_t kNone = ExportTree::kNone;
// The walk gives no record to the subdirectories of a directory at this level.
constexpr std::int16_t kDeepestLevel = std::numeric_limits<std::int16_t>::max();
// 30 December 9999, 00:00 UTC: a later time may lie past the year 9999 in local time, which
// is no date of a result.
constexpr std::int64_t kLastSecond = 253402128000;

bool IsJsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Thrown when the table cannot take another directory.
struct TableFullError {};

// What the object of an entry says that the table needs.
struct EntryInfo {
    std::string Name;
    std::int64_t Size = 0;         // "asize"; 0 when absent
    bool OtherFileSystem = false;  // excluded as on another file system: not entered
    bool ReadError = false;        // "read_error": the directory could not be read in full
};

enum class Member { Name, Size, Excluded, ReadError, Other };

Member MemberOf(const std::string& key) {
    if (key == "name") return Member::Name;
    if (key == "asize") return Member::Size;
    if (key == "excluded") return Member::Excluded;
    if (key == "read_error") return Member::ReadError;
    return Member::Other;
}

// The export read token by token into an ExportTree: [major, minor, {metadata}, [root]].
class ExportParser {
public:
    ExportParser(QIODevice& file, tally::SizeValue cluster, ExportTree& tree)
        : input_(file), json_(input_), cluster_(cluster), tree_(tree) {}

    ExportEnd Parse();

    std::int64_t Version = 1;
    std::string RootPath;
    double Time = 0;

private:
    ExportEnd Prologue();
    ExportEnd Directories();
    bool ReadMetadata();
    bool ReadInfo(EntryInfo& info);
    std::int32_t Subdirectory(std::int32_t dir, const std::string& name);
    ExportEnd Broken() const {
        return json_.CutShort() ? ExportEnd::Damaged : ExportEnd::NotExport;
    }

    ExportInput input_;
    JsonPull json_;
    const tally::SizeValue cluster_;
    ExportTree& tree_;
    EntryInfo info_;
};

ExportEnd ExportParser::Parse() {
    try {
        const ExportEnd start = Prologue();
        return start == ExportEnd::Complete ? Directories() : start;
    } catch (const tally::SizeOverflow&) {
        return ExportEnd::Overflow;
    } catch (const std::bad_alloc&) {
        return ExportEnd::NoMemory;
    } catch (const TableFullError&) {
        return ExportEnd::TableFull;
    }
}

// "[major, minor, {metadata}": Complete when they are there and the major version is 1.
ExportEnd ExportParser::Prologue() {
    const Token first = json_.Next();
    if (first == Token::Error && json_.CutShort() && !input_.Damaged()) return ExportEnd::Empty;
    if (first != Token::BeginArray) return Broken();
    const Token major = json_.Next();
    if (major == Token::EndArray) return ExportEnd::Empty;
    if (major != Token::Number) return Broken();
    if (!json_.Count()) return ExportEnd::NotExport;
    Version = *json_.Count();
    if (Version != 1) return ExportEnd::OtherVersion;
    if (json_.Next() != Token::Number || json_.Next() != Token::BeginObject || !ReadMetadata())
        return Broken();
    return ExportEnd::Complete;
}

// The members of the metadata object after its "{": the time from "timestamp".
bool ExportParser::ReadMetadata() {
    for (;;) {
        Token t = json_.Next();
        if (t == Token::EndObject) return true;
        if (t != Token::Key) return false;
        const bool time = json_.Text() == "timestamp";
        t = json_.Next();
        if (time && t == Token::Number) {
            const std::optional<std::int64_t> seconds = json_.Count();
            if (seconds && *seconds <= kLastSecond)
                Time = platform::DateTimeValue(QDateTime::fromSecsSinceEpoch(*seconds));
        } else if (!json_.Skip(t)) {
            return false;
        }
    }
}

// The members of an entry's object after its "{". False when the text breaks off or the
// members are not those of an entry.
bool ExportParser::ReadInfo(EntryInfo& info) {
    info.Name.clear();
    info.Size = 0;
    info.OtherFileSystem = false;
    info.ReadError = false;
    for (;;) {
        Token t = json_.Next();
        if (t == Token::EndObject) return true;
        if (t != Token::Key) return false;
        const Member member = MemberOf(json_.Text());
        t = json_.Next();
        switch (member) {
            case Member::Name:
                if (t != Token::String) return false;
                info.Name = json_.Text();
                break;
            case Member::Size:
                if (t != Token::Number || !json_.Count()) return false;
                info.Size = *json_.Count();
                break;
            case Member::Excluded:
                if (t == Token::String) {
                    info.OtherFileSystem = json_.Text() == "othfs" || json_.Text() == "kernfs";
                } else if (!json_.Skip(t)) {
                    return false;
                }
                break;
            case Member::ReadError:
                info.ReadError = t == Token::True;
                if (!json_.Skip(t)) return false;
                break;
            case Member::Other:
                if (!json_.Skip(t)) return false;
                break;
        }
    }
}

// A subdirectory entry of dir: its cluster, and its record unless dir lies at the deepest
// level (kNone then).
std::int32_t ExportParser::Subdirectory(std::int32_t dir, const std::string& name) {
    tree_.AddSubdirectoryEntry(dir, cluster_);
    if (tree_.Level(dir) >= kDeepestLevel) return kNone;
    const std::int32_t sub = tree_.AddDirectory(dir, name);
    if (sub == kNone) throw TableFullError();
    return sub;
}

// The start directory's array and everything in it, then the end of the export.
ExportEnd ExportParser::Directories() {
    const Token start = json_.Next();
    if (start == Token::EndArray) return ExportEnd::Empty;
    if (start != Token::BeginArray) return Broken();
    if (json_.Next() != Token::BeginObject || !ReadInfo(info_)) return Broken();
    RootPath = info_.Name;
    const std::int32_t root = tree_.AddDirectory(kNone, {});
    if (info_.ReadError) tree_.MarkReadError(root);
    // The directories open, innermost last; kNone for one that is not entered.
    std::vector<std::int32_t> open{info_.OtherFileSystem ? kNone : root};
    while (!open.empty()) {
        const std::int32_t dir = open.back();
        switch (json_.Next()) {
            case Token::EndArray:
                open.pop_back();
                break;
            case Token::BeginObject:
                if (!ReadInfo(info_)) return ExportEnd::CutShort;
                if (dir == kNone) break;
                if (info_.OtherFileSystem) {
                    Subdirectory(dir, info_.Name);  // a mount point, as the walk meets it
                } else {
                    tree_.AddFile(dir, info_.Size, cluster_);
                }
                break;
            case Token::BeginArray: {
                if (json_.Next() != Token::BeginObject || !ReadInfo(info_))
                    return ExportEnd::CutShort;
                const std::int32_t sub = dir == kNone ? kNone : Subdirectory(dir, info_.Name);
                if (sub != kNone && info_.ReadError) tree_.MarkReadError(sub);
                open.push_back(info_.OtherFileSystem ? kNone : sub);
                break;
            }
            default:
                return ExportEnd::CutShort;
        }
    }
    if (json_.Next() != Token::EndArray || json_.Next() != Token::End) return ExportEnd::CutShort;
    return ExportEnd::Complete;
}

// Fills the emptied table from the tree read and rolls it up: Complete, or what stopped it.
ExportEnd FillTable(tally::DirectoryResult& r, const ExportTree& tree, const ExportParser& read) {
    try {
        if (!tree.FillTable(r)) return r.Full() ? ExportEnd::TableFull : ExportEnd::NoMemory;
        std::string path = read.RootPath;
        if (path.empty() || path.back() != '/') path += '/';
        r.SetResultPath(std::move(path));
        r.SetResultTime(read.Time);
        r.SetFreeSpace(tally::kSizeMinusOne);
        tally::RollUp(r);
    } catch (const std::bad_alloc&) {
        return ExportEnd::NoMemory;
    } catch (const tally::SizeOverflow&) {
        return ExportEnd::Overflow;
    }
    return ExportEnd::Complete;
}

}  // namespace

bool StartsLikeExport(const QByteArray& head) {
    if (head.startsWith("\x1f\x8b")) return true;
    const qsizetype mark = head.startsWith(kByteOrderMark) ? qstrlen(kByteOrderMark) : 0;
    for (qsizetype k = mark; k < head.size(); ++k) {
        if (!IsJsonBlank(head[k])) return head[k] == '[';
    }
    return head.size() >= kExportHeadBytes;
}

bool IsDiskUsageExport(const QString& path) {
    QFile file;
    return platform::OpenRegularForReading(path, file) == platform::OpenedFile::Opened &&
           StartsLikeExport(file.peek(kExportHeadBytes));
}

ExportRead ReadExport(tally::DirectoryResult& r, QIODevice& file, tally::SizeValue cluster) {
    ExportTree tree;
    ExportParser parser(file, cluster, tree);
    ExportRead read{parser.Parse(), parser.Version};
    if (read.End != ExportEnd::Complete && read.End != ExportEnd::CutShort) return read;
    if (const ExportEnd filled = FillTable(r, tree, parser); filled != ExportEnd::Complete) {
        r.FreeDirRecords();
        r.ResetShape();
        read.End = filled;
    }
    return read;
}

}  // namespace results_file
