/*
 * Keeps one line on a terminal up to date while a walk or a read runs, and takes it away again.
 * Reports come in through SetCaption, Walking or Reading; Due drops those that come too early, and
 * Show rewrites the line from its first column. shownLength_ tells the next Show or Erase how many
 * characters to cover. A TerminalProgress enters itself in its TerminalBoxes and puts the former
 * one back when destroyed, so nested ones must end in reverse order and the boxes must outlive
 * them.
 */
#include "command_run/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/shown_bytes.h"
#include "script_output/human_size.h"
#include "script_output/text_bytes.h"

namespace command_run {

namespace {

constexpr std::string_view kTotalling = "Totalling ";

int StandardErrorColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    bool number = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &number);
    return number && columns > 0 ? columns : 80;
}

// The last characters of UTF-8 text, at most count of them.
std::string_view LastCharacters(std::string_view text, std::size_t count) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the byte that starts a character, so
    // the cut splits none: the last two characters of "né" are three bytes.
    std::size_t start = text.size();
    for (std::size_t taken = 0; start > 0 && taken < count; ++taken) {
        do {
            --start;
        } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    }
    return text.substr(start);
}

}  // namespace

ProgressTerminal StandardErrorTerminal() {
    return {[](std::string_view text) {
                std::fwrite(text.data(), 1, text.size(), stderr);
                std::fflush(stderr);
            },
            platform::SystemSteadyClock(), StandardErrorColumns};
}

bool ShowsProgress(std::optional<bool> asked) {
    return asked.value_or(::isatty(STDERR_FILENO) == 1);
}

TerminalProgress::TerminalProgress(ProgressTerminal terminal, TerminalBoxes& boxes)
    : terminal_(std::move(terminal)),
      started_(terminal_.Now()),
      boxes_(boxes),
      before_(boxes.shown_) {
    boxes_.shown_ = this;
}

TerminalProgress::~TerminalProgress() {
    Erase();
    boxes_.shown_ = before_;
}

void TerminalProgress::SetCaption(std::string_view text) {
    // Only the empty caption acts here; other text has no counts to draw and leaves the line as it
    // is.
    if (text.empty()) Erase();
}

void TerminalProgress::SetCaption(const tally::DirectoryCaption& caption) {
    // The records before this one have been read: their own files are final.
    for (; directories_ < caption.Index; ++directories_) {
        const tally::TDirRecord& rec = caption.Table->Record(directories_);
        files_ += rec.OwnFiles;
        bytes_ += rec.OwnSize.Widen();
    }
    // The sums above are brought up to date even when nothing is drawn, so the next line that is
    // due has the full counts and no record is added twice.
    if (!Due()) return;
    std::string text = caption.Text();
    // The leading word would take ten columns from the path.
    if (std::string_view(text).starts_with(kTotalling)) text.erase(0, kTotalling.size());
    ShowWalk(directories_, files_, static_cast<std::int64_t>(std::llround(bytes_)), text);
}

void TerminalProgress::Walking(std::int64_t directories, std::int64_t files, std::int64_t bytes,
                               std::string_view path) {
    if (Due()) ShowWalk(directories, files, bytes, path);
}

void TerminalProgress::ShowWalk(std::int64_t directories, std::int64_t files, std::int64_t bytes,
                                std::string_view path) {
    Show(std::to_string(directories) + " dirs, " + std::to_string(files) + " files, " +
             script_output::HumanSize(bytes),
         path);
}

void TerminalProgress::Reading(std::string_view path, std::int64_t bytesRead) {
    if (Due()) Show(script_output::HumanSize(bytesRead) + " read", path);
}

bool TerminalProgress::Due() {
    const auto now = terminal_.Now();
    // Counted from the start, a report at 499 ms is dropped and one at 500 ms drawn; after that,
    // 599 ms is too early and 600 ms is due.
    if (now - started_ < kFirstAfter || (drawn_ && now - *drawn_ < kEvery)) return false;
    drawn_ = now;
    return true;
}

void TerminalProgress::Show(std::string figures, std::string_view path) {
    const std::string line = Line(std::move(figures), path);
    const std::size_t length = script_output::Utf8Length(line);
    // Blanks over what is left of a longer line before.
    std::string out = '\r' + line;
    // A line of 40 characters over one of 55 gets 15 blanks. The length kept is then 40, as the
    // rest is already blank.
    if (length < shownLength_) out.append(shownLength_ - length, ' ');
    terminal_.Write(out);
    shownLength_ = length;
}

std::string TerminalProgress::Line(std::string figures, std::string_view path) const {
    std::string line = std::move(figures) + "  ";
    std::string shown;
    platform::AppendEscapedText(path, shown);
    // The last column stays free: a terminal that wraps there would start a new line.
    const std::size_t columns = static_cast<std::size_t>(std::max(terminal_.Columns(), 2)) - 1;
    // The figures are ASCII: one byte a column.
    if (line.size() >= columns) return line.substr(0, columns);
    // On 80 columns 79 are usable. Figures and gap of 30 bytes leave 49, so a longer path is shown
    // as three dots and its last 46 characters.
    const std::size_t room = columns - line.size();
    if (script_output::Utf8Length(shown) <= room) return line + shown;
    if (room <= 3) return line;
    return line + "..." + std::string(LastCharacters(shown, room - 3));
}

void TerminalProgress::Erase() {
    // Makes a repeated call harmless: after the empty caption or a box has erased the line, the
    // destructor writes nothing.
    if (shownLength_ == 0) return;
    terminal_.Write('\r' + std::string(shownLength_, ' ') + '\r');
    shownLength_ = 0;
}

platform::MsgAnswer TerminalBoxes::Answer(const platform::MessageBoxCall& call) {
    // Erasing does not end the progress: the next report that is due draws the line again, below
    // what the box wrote.
    if (shown_) shown_->Erase();
    return next_.Answer(call);
}

}  // namespace command_run
