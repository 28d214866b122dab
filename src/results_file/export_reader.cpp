#include "results_file/export_reader.h"

#include <QDateTime>
#include <QFile>
#include <ctime>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_access.h"
#include "platform/shown_bytes.h"
#include "results_file/entry_names.h"
#include "results_file/export_facts.h"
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
// Thrown for an entry that no tree on disk holds: what and why, in words.
struct EntryError {
    std::string Problem;
};

// A text of the export as a message shows it: in double quotes, escaped as a terminal
// shows it, a long one cut.
std::string Shown(std::string_view text) {
    constexpr std::size_t kLongestShown = 300;
    std::string shown(1, '"');
    platform::AppendEscapedText(text.substr(0, kLongestShown), shown);
    shown += text.size() > kLongestShown ? "...\"" : "\"";
    return shown;
}
// A number of the export as a message shows it.
std::string ShownNumber(std::string_view text) {
    constexpr std::size_t kLongestShown = 40;
    return platform::EscapedText(text.substr(0, kLongestShown)) +
           (text.size() > kLongestShown ? "..." : "");
}

// What the object of an entry says that the table needs.
struct EntryInfo {
    std::string Name;
    std::int64_t Size = 0;                 // "asize"; 0 when absent
    std::int64_t OnDisk = 0;               // "dsize"; 0 when absent
    bool NotEntered = false;               // "excluded": a directory that was not entered
    bool ReadError = false;                // "read_error": the directory could not be read in full
    std::optional<std::uint64_t> Device;   // "dev": a directory's, when it differs from above
    std::uint64_t Inode = 0;               // "ino"
    bool Linked = false;                   // "hlnkc" true, or "nlink" over 1
    std::optional<std::uint32_t> Owner;    // "uid"
    std::optional<std::int64_t> Modified;  // "mtime"
    std::string Fault;                     // a number out of range, in words; "" when none
};

enum class Member {
    Name,
    Size,
    OnDisk,
    Excluded,
    ReadError,
    Device,
    Inode,
    LinkMark,
    Links,
    Owner,
    Modified,
    Other
};

Member MemberOf(const std::string& key) {
    static const std::pair<const char*, Member> members[] = {
        {"name", Member::Name},
        {"asize", Member::Size},
        {"dsize", Member::OnDisk},
        {"excluded", Member::Excluded},
        {"read_error", Member::ReadError},
        {"dev", Member::Device},
        {"ino", Member::Inode},
        {"hlnkc", Member::LinkMark},
        {"nlink", Member::Links},
        {"uid", Member::Owner},
        {"mtime", Member::Modified},
    };
    for (const auto& [name, member] : members) {
        if (key == name) return member;
    }
    return Member::Other;
}

// The export read token by token into an ExportTree: [major, minor, {metadata}, [root]].
class ExportParser {
public:
    ExportParser(QIODevice& file, ExportTree& tree, ExportFacts& facts)
        : input_(file), json_(input_), tree_(tree), facts_(facts) {}

    ExportEnd Parse();

    std::int64_t Version = 1;
    std::string RootPath;
    double Time = 0;
    std::string Problem;                               // for BadEntry
    std::optional<std::vector<std::string>> Excludes;  // kExportExcludesKey, when listed

private:
    ExportEnd Prologue();
    ExportEnd Directories();
    bool ReadMetadata();
    bool ReadExcludes();
    bool ReadInfo(EntryInfo& info);
    void ReadCount(std::string_view member, std::int64_t& count, EntryInfo& info);
    void Check(const EntryInfo& info) const;
    std::int32_t Subdirectory(std::int32_t dir, const EntryInfo& info);
    void File(std::int32_t dir, std::uint64_t device, const EntryInfo& info);
    ExportEnd Broken() const {
        return json_.CutShort() ? ExportEnd::Damaged : ExportEnd::NotExport;
    }

    ExportInput input_;
    JsonPull json_;
    ExportTree& tree_;
    ExportFacts& facts_;
    EntryInfo info_;
    // gdu marks only the links after the first it met, whose space it counted already.
    bool marksLaterLinks_ = false;
    // The path of the directory whose entries are being read, as the export names it, and
    // where the path of each directory open above it ends.
    std::string dirPath_;
    std::vector<std::size_t> dirEnds_;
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
    } catch (EntryError& e) {
        Problem = std::move(e.Problem);
        return ExportEnd::BadEntry;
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
        const bool program = json_.Text() == "progname";
        const bool excludes = json_.Text() == kExportExcludesKey;
        t = json_.Next();
        if (excludes && t == Token::BeginArray) {
            if (!ReadExcludes()) return false;
        } else if (program && t == Token::String) {
            marksLaterLinks_ = json_.Text() == "gdu";
        } else if (time && t == Token::Number) {
            const std::optional<std::int64_t> seconds = json_.Count();
            if (!seconds || *seconds > kLastSecond) {
                throw EntryError{"its \"timestamp\" " + ShownNumber(json_.Text()) +
                                 " is no time from 1970 to 9999"};
            }
            Time = platform::DateTimeValue(QDateTime::fromSecsSinceEpoch(*seconds));
            facts_.CountFrom(*seconds);
        } else if (!json_.Skip(t)) {
            return false;
        }
    }
}

// The patterns of kExportExcludesKey after its "[": strings only; an empty one, which
// leaves nothing out, is passed over.
bool ExportParser::ReadExcludes() {
    std::vector<std::string> patterns;
    for (;;) {
        const Token t = json_.Next();
        if (t == Token::EndArray) break;
        if (t != Token::String) return false;
        if (!json_.Text().empty()) patterns.push_back(json_.Text());
    }
    Excludes = std::move(patterns);
    return true;
}

// The members of an entry's object after its "{". False when the text breaks off or the
// members are not those of an entry.
bool ExportParser::ReadInfo(EntryInfo& info) {
    info.Name.clear();  // keeps its memory for the next entry
    info.Size = info.OnDisk = 0;
    info.NotEntered = info.Linked = info.ReadError = false;
    info.Device.reset();
    info.Inode = 0;
    info.Owner.reset();
    info.Modified.reset();
    info.Fault.clear();
    std::int64_t count = 0;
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
                if (t != Token::Number) return false;
                ReadCount("asize", info.Size, info);
                break;
            case Member::OnDisk:
                if (t != Token::Number) return false;
                ReadCount("dsize", info.OnDisk, info);
                break;
            case Member::Device:
            case Member::Inode: {
                if (t != Token::Number) return false;
                const std::optional<std::uint64_t> number = json_.Unsigned();
                if (!number && info.Fault.empty())
                    info.Fault = "has the number " + ShownNumber(json_.Text()) +
                                 ", which is no device or inode";
                if (member == Member::Device) info.Device = number.value_or(0);
                if (member == Member::Inode) info.Inode = number.value_or(0);
                break;
            }
            case Member::LinkMark:
                if (t == Token::True) info.Linked = true;
                if (!json_.Skip(t)) return false;
                break;
            case Member::Links:
                if (t != Token::Number) return false;
                ReadCount("nlink", count, info);
                if (count > 1) info.Linked = true;
                break;
            case Member::Owner: {
                if (t != Token::Number) return false;
                const std::optional<std::uint64_t> uid = json_.Unsigned();
                if (uid && *uid <= UINT32_MAX) info.Owner = static_cast<std::uint32_t>(*uid);
                break;
            }
            case Member::Modified:
                if (t != Token::Number) return false;
                if (const std::optional<std::int64_t> seconds = json_.Count())
                    info.Modified = *seconds;
                break;
            case Member::Excluded:
                // Whatever the reason ("pattern", "othfs", "kernfs", "frmlnk"), the entry was
                // neither entered nor measured.
                if (t == Token::String) {
                    info.NotEntered = true;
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

// The Number just read as the count of member; one out of range is the entry's fault.
void ExportParser::ReadCount(std::string_view member, std::int64_t& count, EntryInfo& info) {
    const std::optional<std::int64_t> n = json_.Count();
    count = n.value_or(0);
    if (!n && info.Fault.empty()) {
        info.Fault = "has \"" + std::string(member) + "\" " + ShownNumber(json_.Text()) +
                     ", which is not a whole number from 0 to 9223372036854775807";
    }
}

// Throws EntryError for an entry of the directory dirPath_ that no directory on disk holds.
void ExportParser::Check(const EntryInfo& info) const {
    const char* fault = NameFault(info.Name);
    if (*fault == '\0' && info.Fault.empty()) return;
    std::string problem = "the entry " + Shown(info.Name) + " in " + Shown(dirPath_) + ' ';
    problem +=
        *fault != '\0' ? std::string("has a name that no entry can have: ") + fault : info.Fault;
    throw EntryError{std::move(problem)};
}

// A subdirectory entry of dir: its cluster, and its record unless dir lies at the deepest
// level (kNone then), with its own space on disk unless it is not entered.
std::int32_t ExportParser::Subdirectory(std::int32_t dir, const EntryInfo& info) {
    tree_.AddSubdirectoryEntry(dir);
    if (tree_.Level(dir) >= kDeepestLevel) return kNone;
    const std::int32_t sub = tree_.AddDirectory(dir, info.Name);
    if (sub == kNone) throw TableFullError();
    if (!info.NotEntered) tree_.AddOwnSpace(sub, info.OnDisk);
    return sub;
}

// A file entry of dir, which lies on device.
void ExportParser::File(std::int32_t dir, std::uint64_t device, const EntryInfo& info) {
    ExportFile file{info.Size, info.OnDisk, info.Linked, {device, info.Inode, 0}};
    if (info.Linked && marksLaterLinks_) file = {info.Size, 0, false, {}};
    tree_.AddFile(dir, file);
    facts_.AddFile(file.Apparent, file.OnDisk, file.Linked ? &file.Link : nullptr, info.Owner,
                   info.Modified);
    if (info.Modified) tree_.NoteModified(dir, *info.Modified);
}

// The start directory's array and everything in it, then the end of the export.
ExportEnd ExportParser::Directories() {
    const Token start = json_.Next();
    if (start == Token::EndArray) return ExportEnd::Empty;
    if (start != Token::BeginArray) return Broken();
    if (json_.Next() != Token::BeginObject || !ReadInfo(info_)) return Broken();
    RootPath = info_.Name;
    if (const char* fault = StartPathFault(RootPath); *fault != '\0' || !info_.Fault.empty()) {
        throw EntryError{"the start directory " + Shown(RootPath) + ' ' +
                         (*fault != '\0'
                              ? std::string("has a path that no directory can have: ") + fault
                              : info_.Fault)};
    }
    dirPath_ = RootPath;
    dirEnds_ = {RootPath.size()};
    const std::int32_t root = tree_.AddDirectory(kNone, {});
    if (!info_.NotEntered) tree_.AddOwnSpace(root, info_.OnDisk);
    if (info_.ReadError) tree_.MarkReadError(root);
    // The directories open, innermost last; kNone for one that is not entered. Each lies
    // on the device of the one above unless its "dev" says otherwise.
    std::vector<std::int32_t> open{info_.NotEntered ? kNone : root};
    std::vector<std::uint64_t> devices{info_.Device.value_or(0)};
    while (!open.empty()) {
        const std::int32_t dir = open.back();
        switch (json_.Next()) {
            case Token::EndArray:
                open.pop_back();
                devices.pop_back();
                dirPath_.resize(dirEnds_.back());
                dirEnds_.pop_back();
                break;
            case Token::BeginObject:
                if (!ReadInfo(info_)) return ExportEnd::CutShort;
                Check(info_);
                if (dir == kNone) break;
                if (info_.NotEntered) {
                    Subdirectory(dir, info_);  // as the walk meets one it does not enter
                } else {
                    File(dir, devices.back(), info_);
                }
                break;
            case Token::BeginArray: {
                if (json_.Next() != Token::BeginObject || !ReadInfo(info_))
                    return ExportEnd::CutShort;
                Check(info_);
                dirEnds_.push_back(dirPath_.size());
                if (dirPath_.back() != '/') dirPath_ += '/';
                dirPath_ += info_.Name;
                const std::int32_t sub = dir == kNone ? kNone : Subdirectory(dir, info_);
                if (sub != kNone && info_.ReadError) tree_.MarkReadError(sub);
                open.push_back(info_.NotEntered ? kNone : sub);
                devices.push_back(info_.Device.value_or(devices.back()));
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
// problem: for BadEntry, what is wrong.
ExportEnd FillTable(tally::DirectoryResult& r, const ExportTree& tree, const ExportParser& read,
                    tally::Counting counting, std::string& problem) {
    try {
        if (!tree.FillTable(r)) return r.Full() ? ExportEnd::TableFull : ExportEnd::NoMemory;
        if (const std::optional<NamedTwice> twice = FindNamedTwice(r)) {
            problem = "the directory " + Shown(read.RootPath + twice->Below) +
                      " holds two directories named " + Shown(twice->Name);
            return ExportEnd::BadEntry;
        }
        std::string path = read.RootPath;
        if (path.empty() || path.back() != '/') path += '/';
        r.SetResultPath(std::move(path));
        r.SetResultTime(read.Time);
        r.SetFreeSpace(tally::kSizeMinusOne);
        r.SetMaking({counting, read.Excludes, true});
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

ExportRead ReadExport(tally::DirectoryResult& r, QIODevice& file, tally::Counting counting) {
    ExportTree tree(counting);
    ExportFacts facts(counting, std::time(nullptr));
    ExportParser parser(file, tree, facts);
    ExportRead read{parser.Parse(), parser.Version, parser.Problem};
    if (read.End != ExportEnd::Complete && read.End != ExportEnd::CutShort) return read;
    if (const ExportEnd filled = FillTable(r, tree, parser, counting, read.Problem);
        filled != ExportEnd::Complete) {
        r.FreeDirRecords();
        r.ResetShape();
        read.End = filled;
        return read;
    }
    r.SetFacts(facts.Finish());
    return read;
}

}  // namespace results_file
