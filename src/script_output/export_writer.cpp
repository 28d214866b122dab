#include "script_output/export_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <memory>

#include "platform/dir_search.h"
#include "results_file/export_reader.h"
#include "script_output/export_subtrees.h"
#include "script_output/iso_time.h"
#include "script_output/text_bytes.h"

namespace script_output {

namespace {

struct Entry {
    std::string Name;
    bool IsDirectory = false;
};

// One directory being written: its descriptor, its entries in the order read, the next
// one to write and its path below the start directory.
struct Frame {
    int Fd = -1;
    std::vector<Entry> Entries;
    std::size_t Next = 0;
    std::string Below;
    std::string Path;  // the full path, for the note on unreadable directories
    int Depth = 0;     // below the start directory
    // Near the start: its subdirectories, by entry, as other threads write them.
    std::vector<std::shared_ptr<ExportSubtree>> Subtrees;
};

// Subdirectories down to this depth below the start are written by other threads, each
// with all below it: enough pieces to keep the threads busy, few enough to be cheap.
constexpr int kSharedDepth = 2;

class ExportWalker {
public:
    // Writes to out (nullptr: into its text alone, for a subtree); subtrees, when given,
    // writes subdirectories near the start on other threads.
    ExportWalker(const tally::ExcludeRules& excludes, QIODevice* out, const ExportWatch& watch,
                 bool extended, ExportSubtrees* subtrees)
        : excludes_(excludes), out_(out), watch_(watch), extended_(extended), subtrees_(subtrees) {}
    ExportWalk Run(const std::string& startDir);
    // Writes subtree into its Text (on any thread).
    void Write(ExportSubtree& subtree);

private:
    void Share(Frame& frame);
    // Takes the text of the subdirectory k of frame when another thread wrote it; false when
    // this walk is to write it.
    bool Written(Frame& frame, std::size_t k);
    void CloseAll();
    bool OpenInto(Frame& frame, bool start, int parent, const std::string& name);
    void Step(Frame& frame);
    void WriteFile(Frame& frame, const Entry& entry);
    void WriteInfo(int dirFd, const std::string& name, const char* nameShown, bool start);
    void WriteInfo(const char* nameShown, const struct stat* status, bool start);
    void WriteSubdirectory(Frame& parent, const Entry& entry);
    void NoteUnreadable(const std::string& path);
    // A directory entered: counted, and told to the watch.
    void Entered(const std::string& path);
    void Flush(bool always);

    const tally::ExcludeRules& excludes_;
    QIODevice* out_;
    const ExportWatch& watch_;
    const bool extended_;  // "uid", "gid", "mode" and "mtime" of every entry
    ExportSubtrees* subtrees_;
    ExportCounts counts_;
    platform::DirSearch search_;
    std::vector<Frame> stack_;
    std::string text_;
    ExportWalk walk_;
    // Stays set after the first failed write.
    bool failed_ = false;
};

// Joined("/", "usr", '/') gives "/usr", not "//usr", and an empty a adds no separator.
std::string Joined(const std::string& a, const std::string& b, char separator) {
    if (a.empty()) return b;
    std::string s = a;
    if (s.back() != separator) s += separator;
    return s + b;
}

ExportWalk ExportWalker::Run(const std::string& startDir) {
    // Beside ncdu's timestamp (seconds since 1970, UTC), the same moment for people, which
    // ncdu and gdu pass over; then the patterns the walk leaves out.
    const QDateTime now = QDateTime::currentDateTime();
    text_ = "[1,2,{\"progname\":\"quillmere\",\"progver\":\"" QUILLMERE_VERSION
            "\",\"timestamp\":" +
            std::to_string(now.toSecsSinceEpoch()) + ",\"time\":\"" + IsoTimeWithOffset(now) +
            "\",\"" + results_file::kExportExcludesKey + "\":[";
    for (const std::string& pattern : excludes_.Patterns()) {
        if (text_.back() != '[') text_ += ',';
        AppendJsonString(pattern, text_, true);
    }
    text_ += "]},\n";
    Frame root;
    root.Path = startDir;
    if (OpenInto(root, true, AT_FDCWD, startDir)) {
        text_ += '[';
        WriteInfo(AT_FDCWD, startDir, startDir.c_str(), true);
        stack_.push_back(std::move(root));
        Entered(startDir);
    } else {
        text_ += "[{\"name\":";
        AppendJsonString(startDir, text_, true);
        text_ += ",\"read_error\":true}";
        NoteUnreadable(startDir);
        text_ += ']';
    }
    while (!stack_.empty() && !failed_) Step(stack_.back());
    if (failed_ && subtrees_) subtrees_->Stop();
    CloseAll();
    text_ += "]\n";
    Flush(true);
    walk_.Written = !failed_;
    return walk_;
}

// Opens a directory and reads its entries into frame; false when it could not be read.
bool ExportWalker::OpenInto(Frame& frame, bool start, int parent, const std::string& name) {
    const bool opened = start ? search_.OpenStart(name) : search_.OpenBelow(parent, name);
    if (!opened) return false;
    // Files are asked about once, as they are written (NextNamed asks only where the
    // directory does not tell an entry's type).
    platform::DirEntry e;
    while (search_.NextNamed(e)) frame.Entries.push_back({std::string(e.Name), e.IsDirectory});
    frame.Fd = search_.Release();
    if (subtrees_ && frame.Depth < kSharedDepth) Share(frame);
    return true;
}

// Hands the subdirectories of frame to the other threads, in order.
void ExportWalker::Share(Frame& frame) {
    frame.Subtrees.resize(frame.Entries.size());
    for (std::size_t k = 0; k < frame.Entries.size(); ++k) {
        const Entry& entry = frame.Entries[k];
        if (!entry.IsDirectory || excludes_.Excludes(entry.Name, frame.Below)) continue;
        auto subtree = std::make_shared<ExportSubtree>();
        subtree->ParentFd = frame.Fd;
        subtree->ParentBelow = frame.Below;
        subtree->ParentPath = frame.Path;
        subtree->Depth = frame.Depth + 1;
        subtree->Name = entry.Name;
        frame.Subtrees[k] = subtree;
        subtrees_->Add(subtree);
    }
}

void ExportWalker::Write(ExportSubtree& subtree) {
    Frame parent;
    parent.Fd = subtree.ParentFd;
    parent.Below = subtree.ParentBelow;
    parent.Path = subtree.ParentPath;
    parent.Depth = subtree.Depth - 1;
    WriteSubdirectory(parent, {subtree.Name, true});
    while (!stack_.empty() && !subtrees_->Stopping()) Step(stack_.back());
    CloseAll();
    subtree.Text = std::move(text_);
    subtree.Unreadable = std::move(walk_.Unreadable);
    subtree.Counts = counts_;
    subtree.Entered = counts_.Directories > 0;
}

bool ExportWalker::Written(Frame& frame, std::size_t k) {
    if (frame.Subtrees.size() <= k || !frame.Subtrees[k]) return false;
    const std::shared_ptr<ExportSubtree> subtree = std::move(frame.Subtrees[k]);
    if (subtrees_->ClaimOrWait(*subtree)) return false;
    // As this walk would have entered it: told to the watch with what was written before
    // it, and itself.
    if (subtree->Entered && watch_) {
        ExportCounts entered = counts_;
        ++entered.Directories;
        watch_(entered, Joined(frame.Path, subtree->Name, '/') + '/');
    }
    text_ += subtree->Text;
    counts_.Directories += subtree->Counts.Directories;
    counts_.Files += subtree->Counts.Files;
    counts_.Bytes += subtree->Counts.Bytes;
    walk_.Unreadable.Count += subtree->Unreadable.Count - std::ssize(subtree->Unreadable.First);
    for (const std::string& path : subtree->Unreadable.First) walk_.Unreadable.Add(path);
    return true;
}

// Closes every directory still open, once no other thread writes below one of them.
void ExportWalker::CloseAll() {
    for (Frame& frame : stack_) {
        for (std::size_t k = frame.Next; k < frame.Subtrees.size(); ++k) {
            if (frame.Subtrees[k]) static_cast<void>(subtrees_->ClaimOrWait(*frame.Subtrees[k]));
        }
        ::close(frame.Fd);
    }
    stack_.clear();
}

// Writes the next entry of the innermost directory, or closes it.
void ExportWalker::Step(Frame& frame) {
    if (frame.Next == frame.Entries.size()) {
        text_ += ']';
        ::close(frame.Fd);
        stack_.pop_back();
        return;
    }
    const std::size_t k = frame.Next++;
    const Entry entry = frame.Entries[k];
    if (entry.IsDirectory) {
        if (!Written(frame, k)) WriteSubdirectory(frame, entry);
    } else if (!excludes_.Excludes(entry.Name, frame.Below)) {
        WriteFile(frame, entry);
    }
    Flush(false);
}

// A file as it is now: left out when removed since its directory was read, a subdirectory
// when it has become one.
void ExportWalker::WriteFile(Frame& frame, const Entry& entry) {
    struct stat st {};
    const bool known = ::fstatat(frame.Fd, entry.Name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!known && errno == ENOENT) return;
    if (known && S_ISDIR(st.st_mode)) {
        WriteSubdirectory(frame, {entry.Name, true});
        return;
    }
    text_ += ",\n";
    WriteInfo(entry.Name.c_str(), known ? &st : nullptr, false);
}

void ExportWalker::WriteSubdirectory(Frame& parent, const Entry& entry) {
    text_ += ",\n";
    if (excludes_.Excludes(entry.Name, parent.Below)) {
        text_ += "[{\"name\":";
        AppendJsonString(entry.Name, text_, true);
        text_ += ",\"excluded\":\"pattern\"}]";
        return;
    }
    Frame child;
    child.Below = Joined(parent.Below, entry.Name, '/');
    child.Path = Joined(parent.Path, entry.Name, '/');
    child.Depth = parent.Depth + 1;
    if (OpenInto(child, false, parent.Fd, entry.Name)) {
        text_ += '[';
        WriteInfo(parent.Fd, entry.Name, entry.Name.c_str(), false);
        const std::string path = child.Path;
        stack_.push_back(std::move(child));  // parent is no longer to be used
        Entered(path);
        return;
    }
    const bool refused = search_.OpenRefused();
    text_ += refused ? "[{\"name\":" : "{\"name\":";
    AppendJsonString(entry.Name, text_, true);
    if (refused) {
        text_ += ",\"read_error\":true}]";
        NoteUnreadable(child.Path);
    } else {
        text_ += ",\"excluded\":\"othfs\"}";  // a mount point (or what became no directory)
    }
}

// The object of an entry, from its status relative to dirFd.
void ExportWalker::WriteInfo(int dirFd, const std::string& name, const char* nameShown,
                             bool start) {
    struct stat st {};
    const bool known = ::fstatat(dirFd, name.c_str(), &st, start ? 0 : AT_SYMLINK_NOFOLLOW) == 0;
    WriteInfo(nameShown, known ? &st : nullptr, start);
}

// The object of an entry from its status (nullptr: it could not be asked).
void ExportWalker::WriteInfo(const char* nameShown, const struct stat* status, bool start) {
    text_ += "{\"name\":";
    AppendJsonString(nameShown, text_, true);
    if (!status) {
        text_ += '}';
        return;
    }
    const struct stat& st = *status;
    text_ += ",\"asize\":" + std::to_string(st.st_size);
    text_ += ",\"dsize\":" + std::to_string(static_cast<std::int64_t>(st.st_blocks) * 512);
    if (start) text_ += ",\"dev\":" + std::to_string(st.st_dev);
    if (!S_ISDIR(st.st_mode) && st.st_nlink > 1) {
        text_ += ",\"ino\":" + std::to_string(st.st_ino);
        text_ += ",\"nlink\":" + std::to_string(st.st_nlink) + ",\"hlnkc\":true";
    }
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) text_ += ",\"notreg\":true";
    if (extended_) {
        text_ += ",\"uid\":" + std::to_string(st.st_uid) + ",\"gid\":" + std::to_string(st.st_gid) +
                 ",\"mode\":" + std::to_string(st.st_mode) +
                 ",\"mtime\":" + std::to_string(st.st_mtime);
    }
    text_ += '}';
    if (!S_ISDIR(st.st_mode)) {
        ++counts_.Files;
        counts_.Bytes += st.st_size;
    }
}

void ExportWalker::Entered(const std::string& path) {
    ++counts_.Directories;
    if (watch_) watch_(counts_, path.ends_with('/') ? path : path + '/');
}

// Named as the listings name directories, with a "/" at the end.
void ExportWalker::NoteUnreadable(const std::string& path) {
    walk_.Unreadable.Add(path.ends_with('/') ? path : path + '/');
}

void ExportWalker::Flush(bool always) {
    if (out_ && !failed_) failed_ = !FlushText(text_, *out_, always);
}

}  // namespace

ExportWalk WriteExport(const std::string& startDir, const tally::ExcludeRules& excludes,
                       QIODevice& out, const ExportWatch& watch, bool extended, int threads) {
    ExportSubtrees* shared = nullptr;
    std::unique_ptr<ExportSubtrees> subtrees;
    if (threads > 0) {
        subtrees = std::make_unique<ExportSubtrees>(threads, [&](ExportSubtree& subtree) {
            ExportWalker(excludes, nullptr, {}, extended, subtrees.get()).Write(subtree);
        });
        shared = subtrees.get();
    }
    return ExportWalker(excludes, &out, watch, extended, shared).Run(startDir);
}

}  // namespace script_output
