/*
 * Turns a directory result into text, CSV or JSON through one writer per format. WriteListing
 * picks the writer, calls Begin once, Add for each row that passes the filter and the depth limit,
 * and End once. All three append to one string, which goes to the device in chunks while the rows
 * are walked. The order of calls matters: JSON opens its array in Begin, separates rows by a flag
 * kept between calls of Add, and closes the array in End. A row carries its sizes twice, as
 * decimal bytes for CSV and JSON and as values for text.
 */
#include "script_output/listing_output.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/shown_bytes.h"
#include "script_output/facts_listing.h"
#include "script_output/human_size.h"
#include "script_output/iso_time.h"
#include "script_output/listing_parts.h"
#include "script_output/row_paths.h"
#include "script_output/text_bytes.h"
#include "tally/roll_up.h"
#include "view/text/facts_text.h"

namespace script_output {

namespace {

// One row as the formats write it; sizes in bytes.
struct Row {
    // A view into the one string that ForEachRecordPath cuts and extends for each record, so it
    // holds only until Add returns.
    std::string_view Path;
    std::int16_t Level = 1;
    std::string TotalSize;
    std::string OwnSize;
    std::int32_t TotalFiles = 0;
    std::int32_t OwnFiles = 0;
    tally::SizeValue TotalValue, OwnValue;  // for the text's units
    std::uint8_t Marks = 0;
    std::uint32_t NewestFile = 0;  // written when the ages are
};

// A size in bytes as a decimal number, whole however large (a size value is below 2^127).
std::string Bytes(tally::SizeValue v) {
    const tally::Extended x = std::round(v.Widen());
    // Below 2^63 the rounded value fits std::int64_t. From there on that cast would be undefined,
    // so the digits are taken from a 128-bit integer instead.
    if (std::fabs(x) < 0x1p63L) return std::to_string(static_cast<std::int64_t>(x));
    auto n = static_cast<unsigned __int128>(std::fabs(x));
    std::string digits;
    // The last digit comes first and each further one goes before it: 407 gives "7", "07", "407".
    // n is at least 2^63 here, so the text is not empty.
    for (; n > 0; n /= 10) digits.insert(digits.begin(), static_cast<char>('0' + n % 10));
    return (x < 0 ? "-" : "") + digits;
}

// The marks are bits: with neither of these two set the directory is in both results, and new wins
// if both are set.
const char* StateOf(std::uint8_t marks) {
    if (marks & tally::kMarkNew) return "new";
    if (marks & tally::kMarkGone) return "gone";
    return "both";
}

results_file::FactsChanges ChangesIn(const tally::DirectoryResult& r) {
    return results_file::ChangesOf(r.Header().EarlierFacts, r.Header().Facts);
}

// A format: the text before the rows, one row, the text after them with the facts about
// the files, appended to out.
class Writer {
public:
    Writer(bool comparison, const tally::FactsAsked& facts)
        : comparison_(comparison), facts_(facts) {}
    // Virtual because WriterFor hands out a std::unique_ptr<Writer>, which deletes the derived
    // writers through this base.
    virtual ~Writer() = default;
    virtual void Begin(const tally::DirectoryResult& r, std::string& out) = 0;
    virtual void Add(const Row& row, std::string& out) = 0;
    virtual void End(const tally::DirectoryResult& r, std::string& out) = 0;

protected:
    const bool comparison_;
    const tally::FactsAsked facts_;  // those written
};

class CsvWriter : public Writer {
public:
    using Writer::Writer;
    void Begin(const tally::DirectoryResult&, std::string& out) override {
        out += comparison_ ? "path,level,total_size_change,own_size_change,total_files_change,"
                             "own_files_change,state"
                           : "path,level,total_size,own_size,total_files,own_files,read_error";
        // The same flag adds the field in Add, so the header and the rows keep the same number of
        // columns.
        out += facts_.Ages ? ",newest_file\n" : "\n";
    }
    void Add(const Row& row, std::string& out) override {
        // Only the path needs quoting: the fields after it are numbers, fixed words and times,
        // which hold no comma or double quote.
        AppendCsvField(row.Path, out);
        for (const std::string& n :
             {std::to_string(row.Level), row.TotalSize, row.OwnSize, std::to_string(row.TotalFiles),
              std::to_string(row.OwnFiles)}) {
            out += ',';
            out += n;
        }
        out += ',';
        if (comparison_) {
            out += StateOf(row.Marks);
        } else {
            out += (row.Marks & tally::kMarkReadError) ? "1" : "0";
        }
        // A directory without a newest file still gets its comma: IsoFileTime gives "" for 0,
        // which leaves the field empty.
        if (facts_.Ages) out += ',' + IsoFileTime(row.NewestFile);
        out += '\n';
    }
    void End(const tally::DirectoryResult& r, std::string& out) override {
        if (comparison_)
            AppendCsvChanges(ChangesIn(r), facts_, r.Header().ResultPath, out);
        else
            AppendCsvFacts(r.Header().Facts, facts_, r.Header().ResultPath, out);
    }
};

class JsonWriter : public Writer {
public:
    using Writer::Writer;
    void Begin(const tally::DirectoryResult& r, std::string& out) override {
        out += "{\"path\":";
        AppendJsonString(r.Header().ResultPath, out);
        out += ",\"time\":";
        AppendJsonTime(r.Header().ResultTime, out);
        out += ",\"comparison\":";
        out += comparison_ ? "true" : "false";
        if (comparison_) {
            out += ",\"earlier_time\":";
            AppendJsonTime(r.Header().CompareTime, out);
        }
        out += ",\"directories\":[";
    }
    void Add(const Row& row, std::string& out) override {
        // The comma goes before a row because Add can't know whether another row follows. The
        // first row leaves it out, so the array has no stray comma at either end.
        out += first_ ? "\n{\"path\":" : ",\n{\"path\":";
        first_ = false;
        AppendJsonString(row.Path, out);
        // AppendJsonString replaces bytes that are not UTF-8, so two different paths could read
        // the same. The base64 member keeps the exact bytes.
        if (!IsUtf8(row.Path)) {
            out += ",\"path_base64\":\"";
            AppendBase64(row.Path, out);
            out += '"';
        }
        // The suffix finishes the key and brings its closing quote and colon: total_size becomes
        // "total_size": or "total_size_change":.
        const char* suffix = comparison_ ? "_change\":" : "\":";
        out += ",\"level\":" + std::to_string(row.Level);
        out += std::string(",\"total_size") + suffix + row.TotalSize;
        out += std::string(",\"own_size") + suffix + row.OwnSize;
        out += std::string(",\"total_files") + suffix + std::to_string(row.TotalFiles);
        out += std::string(",\"own_files") + suffix + std::to_string(row.OwnFiles);
        if (comparison_) {
            out += std::string(",\"state\":\"") + StateOf(row.Marks) + '"';
        } else {
            // The member is written only when true; a reader has to take its absence as false,
            // whereas CSV writes 0.
            out += (row.Marks & tally::kMarkReadError) ? ",\"read_error\":true" : "";
        }
        if (facts_.Ages) {
            out += ",\"newest_file\":";
            // null stands for no file, where CSV leaves the field empty.
            out += row.NewestFile == 0 ? "null" : '"' + IsoFileTime(row.NewestFile) + '"';
        }
        out += '}';
    }
    void End(const tally::DirectoryResult& r, std::string& out) override {
        // Closes the array that Begin opened. With no rows this gives "[", a line break and "]",
        // which is still valid JSON.
        out += "\n]";
        if (comparison_)
            AppendJsonChanges(ChangesIn(r), facts_, r.Header().ResultPath, out);
        else
            AppendJsonFacts(r.Header().Facts, facts_, r.Header().ResultPath, out);
        // The object stays open until here, so that the facts become members beside "directories".
        out += "}\n";
    }

private:
    static void AppendJsonTime(double value, std::string& out) {
        const QDateTime time = platform::DateTimeFromValue(value);
        // A value that makes no valid date is written as null, so the member is present either
        // way.
        if (!time.isValid()) {
            out += "null";
            return;
        }
        out += '"';
        out += IsoTimeWithOffset(time);
        out += '"';
    }
    bool first_ = true;
};

class TextWriter : public Writer {
public:
    TextWriter(bool comparison, const tally::FactsAsked& facts, const view::DisplayUnits& units,
               bool humanSizes)
        : Writer(comparison, facts), units_(units), humanSizes_(humanSizes) {}
    void Begin(const tally::DirectoryResult&, std::string& out) override {
        AppendColumn(comparison_ ? "Change*" : "Size*", kSizeWidth, out);
        AppendColumn(comparison_ ? "Change" : "Size", kSizeWidth, out);
        AppendColumn("Files*", kFilesWidth, out);
        AppendColumn("Files", kFilesWidth, out);
        if (facts_.Ages) AppendColumn("Newest File", kTimeWidth, out);
        out += "   Directory\n";
    }
    void Add(const Row& row, std::string& out) override {
        AppendColumn(SizeText(row.TotalValue), kSizeWidth, out);
        AppendColumn(SizeText(row.OwnValue), kSizeWidth, out);
        AppendColumn(FileCount(row.TotalFiles), kFilesWidth, out);
        AppendColumn(FileCount(row.OwnFiles), kFilesWidth, out);
        if (facts_.Ages)
            AppendColumn(view::FileTimeText(row.NewestFile).toStdString(), kTimeWidth, out);
        out += ' ';
        out += MarkOf(row.Marks);
        out += ' ';
        // Two blanks per level below the start: level 1 gets none, level 3 gets four. The level
        // must be at least 1, since a negative count would turn into a huge std::size_t.
        out.append(static_cast<std::size_t>(2 * (row.Level - 1)), ' ');
        platform::AppendEscapedText(row.Path, out);
        out += '\n';
    }
    void End(const tally::DirectoryResult& r, std::string& out) override {
        if (comparison_) {
            // SizeText is passed along so that the sizes after the rows are written by the same
            // choice of units as those in them.
            AppendTextChanges(
                ChangesIn(r), facts_, r.Header().ResultPath,
                [this](tally::SizeValue v) { return SizeText(v); }, out);
            return;
        }
        AppendTextFacts(
            r.Header().Facts, facts_, r.Header().ResultPath,
            [this](tally::SizeValue v) { return SizeText(v); },
            [this](std::int64_t n) {
                return view::FormatSize(units_, tally::SizeValue::FromCount(n), false);
            },
            out);
    }

private:
    static constexpr std::size_t kSizeWidth = 15;
    static constexpr std::size_t kFilesWidth = 12;
    static constexpr std::size_t kTimeWidth = 16;

    // du's units hold 64 bits: a size beyond them is written in the units chosen.
    std::string SizeText(tally::SizeValue value) const {
        const tally::Extended bytes = std::round(value.Widen());
        // The limit is tested on the rounded value, the same one that is cast, so the cast to
        // std::int64_t stays in range.
        if (humanSizes_ && std::fabs(bytes) < 0x1p63L)
            return HumanSize(static_cast<std::int64_t>(bytes));
        return view::FormatSize(units_, value, true);
    }
    std::string FileCount(std::int32_t n) const {
        return view::FormatSize(units_, tally::SizeValue::Narrow(n), false);
    }
    // "!" a directory that could not be read, "+" new, "-" gone.
    static char MarkOf(std::uint8_t marks) {
        // There is room for one character, so a read error hides the other marks: a new directory
        // that could not be read shows "!", not "+".
        if (marks & tally::kMarkReadError) return '!';
        if (marks & tally::kMarkNew) return '+';
        if (marks & tally::kMarkGone) return '-';
        return ' ';
    }
    // A reference, not a copy: the units must outlive the writer. They do in WriteListing, where
    // the writer is a local and the units are the caller's.
    const view::DisplayUnits& units_;
    const bool humanSizes_;
};

std::unique_ptr<Writer> WriterFor(ListingFormat format, bool comparison,
                                  const tally::FactsAsked& facts, const view::DisplayUnits& units,
                                  bool humanSizes) {
    switch (format) {
        case ListingFormat::Csv:
            return std::make_unique<CsvWriter>(comparison, facts);
        case ListingFormat::Json:
            return std::make_unique<JsonWriter>(comparison, facts);
        case ListingFormat::Text:
            // Text leaves the switch for the return below, so a writer is returned on every path
            // and the result needs no null check.
            break;
    }
    return std::make_unique<TextWriter>(comparison, facts, units, humanSizes);
}

// The facts written: what is asked and the result holds; a comparison's ages are not.
tally::FactsAsked ShownIn(const tally::DirectoryResult& r, const tally::FactsAsked& asked) {
    tally::FactsAsked shown = ShownFacts(r.Header().Facts, asked);
    // Clearing the flag here also drops the newest file from the header and the rows, as the
    // writers test this same copy.
    if (r.Filter().CompareMode) shown.Ages = false;
    return shown;
}

}  // namespace

// The match is exact and minds case: "CSV" gives nullopt.
std::optional<ListingFormat> FormatNamed(std::string_view name) {
    if (name == "text") return ListingFormat::Text;
    if (name == "csv") return ListingFormat::Csv;
    if (name == "json") return ListingFormat::Json;
    return std::nullopt;
}

bool WriteListing(const tally::DirectoryResult& r, ListingFormat format,
                  const view::DisplayUnits& units, QIODevice& out, const ListingShape& shape) {
    const std::unique_ptr<Writer> writer =
        WriterFor(format, r.Filter().CompareMode, ShownIn(r, shape.Facts), units, shape.HumanSizes);
    // With no filter active every record counts as listed and its Listed field is not looked at.
    const bool all = !tally::FilterActive(r.Filter());
    std::string text;
    writer->Begin(r, text);
    bool written = true;
    ForEachRecordPath(r, [&](const tally::TDirRecord& rec, std::string_view path) {
        // Returning true only passes over this row. The walk still goes on into its children,
        // which may be listed themselves.
        if (!all && rec.Listed != 1) return true;
        // MaxDepth counts from 0 at the start directory, Level from 1, hence the + 1: with
        // MaxDepth 1, levels 1 and 2 are written and level 3 is left out.
        if (shape.MaxDepth >= 0 && rec.Level > shape.MaxDepth + 1) return true;
        writer->Add({.Path = path,
                     .Level = rec.Level,
                     .TotalSize = Bytes(rec.TotalSize),
                     .OwnSize = Bytes(rec.OwnSize),
                     .TotalFiles = rec.TotalFiles,
                     .OwnFiles = rec.OwnFiles,
                     .TotalValue = rec.TotalSize,
                     .OwnValue = rec.OwnSize,
                     .Marks = rec.Marks,
                     .NewestFile = rec.NewestFile},
                    text);
        // Called after each row, but it writes only once enough text has gathered, so memory stays
        // bounded however many rows there are. A failed write returns false, which ends the walk.
        written = FlushText(text, out, false);
        return written;
    });
    // End runs after a failed write too, but its text is then dropped: the && below skips the last
    // flush.
    writer->End(r, text);
    // The last flush is forced, since a remainder smaller than a chunk would otherwise stay in the
    // string.
    return written && FlushText(text, out, true);
}

}  // namespace script_output
