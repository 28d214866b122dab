// Exports written out by hand, read as results files: the walk's counting rules for every
// kind of entry an export holds, and damaged or unsupported exports as a table, each with
// the message it gives and what is left of it.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <random>

#include "../testing/export_tools.h"
#include "../testing/scripted_messages.h"
#include "../testing/table_builder.h"
#include "../testing/test_services.h"
#include "platform/clock.h"
#include "result_fixture.h"
#include "results_file/results_file.h"
#include "tally/roll_up.h"
#include "tally/row_walk.h"

namespace {

using platform::MsgKind;
using tally::DirectoryResult;
using tally::Outcome;
using testing_support::TableDir;

// ncdu 1.18's own layout: files, links and special files, hard links, a mount point, a
// kernel file system and a name excluded by pattern, a directory that could not be read,
// escaped and raw names, members the reader does not know.
const std::string kExport =
    "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":1700000000},\n"
    "[{\"name\":\"/srv\",\"asize\":4096,\"dsize\":4096,\"dev\":2049},\n"
    "{\"name\":\"a\",\"asize\":10,\"dsize\":4096},\n"
    "{\"name\":\"link\",\"asize\":7,\"notreg\":true},\n"
    "{\"name\":\"fifo\",\"notreg\":true},\n"
    "{\"name\":\"h1\",\"asize\":5000,\"dsize\":8192,\"ino\":9,\"hlnkc\":true,\"nlink\":2},\n"
    "[{\"name\":\"MNT\",\"dev\":41,\"excluded\":\"othfs\"}],\n"
    "{\"name\":\"proc\",\"excluded\":\"kernfs\"},\n"
    "{\"name\":\"skipped.tmp\",\"excluded\":\"pattern\"},\n"
    "[{\"name\":\"sub\",\"asize\":4096,\"read_error\":true},\n"
    "{\"name\":\"h1\",\"asize\":5000,\"ino\":9,\"hlnkc\":true,\"nlink\":2},\n"
    "[{\"name\":\"caf\\u00e9 \\ud83d\\ude00 \\\\ \\\"q\\\"\",\"x\":{\"y\":[1,{\"z\":null}]}}],\n"
    "[{\"name\":\"raw\xff\xfe\",\"flags\":[true,false]}]],\n"
    "[{\"name\":\"WINDOWS\"},\n"
    "{\"name\":\"x\",\"asize\":1}]]]\n";

// The walk's table of that tree: breadth first, each directory's own files (every entry
// that is not a directory or an excluded entry) and size (subdirectory entries, excluded
// entries among them, a cluster each).
std::vector<TableDir> ExportTable(long double c) {
    // Rounds a size up to whole clusters: 5000 bytes make 8192 with clusters of 4096 and 5120 with
    // clusters of 512. A cluster of 0 means no rounding and needs its own branch, since dividing
    // by it would end in infinity times zero, which is no number. The root's own size with 4096 is
    // thus 4096 + 4096 + 0 + 8192 for its four files and 5 x 4096 for its five subdirectories,
    // 36864 in all. The hard link h1 counts in full both here and in "sub".
    const auto r = [c](long double size) { return c > 0 ? c * std::ceil(size / c) : size; };
    return {
        {-1, "", 4, r(10) + r(7) + r(0) + r(5000) + 5 * c},
        {0, "MNT"},
        {0, "proc"},
        {0, "skipped.tmp"},  // excluded by a pattern: a directory that was not entered
        {0, "sub", 1, r(5000) + 2 * c},
        {0, "WINDOWS", 1, r(1)},
        {4, "caf\xc3\xa9 \xf0\x9f\x98\x80 \\ \"q\""},
        {4, "raw\xff\xfe"},
    };
}

// Gives each test a temporary directory to write an export to, one table to read it into and a
// recorder for the messages the reader shows. The expected side is built apart from the reader,
// from a list of directories, and both sides are compared as lines of text.
class ExportRules : public ::testing::Test {
protected:
    // A second call with the same name replaces the file, so a test that needs two files at once
    // has to name them.
    QString Write(const std::string& text, const char* name = "export.data") const {
        const QString file = dir_.filePath(QLatin1String(name));
        // The text goes over byte by byte, without decoding, so that the raw bytes ff fe in one of
        // the names reach the reader as they are.
        results_testing::WriteBytes(file, QByteArray::fromStdString(text));
        return file;
    }
    // The bytes of text compressed by gzip.
    QByteArray Gzipped(const std::string& text) const {
        // A name of its own keeps this from overwriting the export a test has written under the
        // default name.
        const QString file = Write(text, "to-compress");
        testing_support::Gzip(file);
        // The compressed bytes are found beside the source, under its name with ".gz" added.
        return results_testing::ReadBytes(file + ".gz");
    }
    // With the default cluster of 0 sizes are taken as they stand. The outcome is handed back
    // rather than checked here, because some tests expect a failure.
    Outcome Read(const QString& file, long double cluster = 0) {
        return results_file::ReadResultsFile(testing_support::TestServices().With(messages_), r_,
                                             file, {tally::SizeValue::Narrow(cluster)});
    }
    // Turns a list of directories into the lines a correct read must give. The list holds just
    // each directory's parent index, name and own values; the path is the start directory's with
    // its closing slash, so "/srv" in the export is "/srv/" here.
    static std::vector<std::string> Expected(const std::vector<TableDir>& dirs,
                                             const std::string& path) {
        DirectoryResult t;
        testing_support::BuildTable(t, dirs, {path, 0, -1});
        // Fills in the totals from the own values. Without it the lines would differ from those of
        // a table read from a file, which comes with its totals summed.
        tally::RollUp(t);
        return results_testing::RecordLines(t);
    }

    QTemporaryDir dir_;
    // Shared by all reads of a test, so a read must replace what the one before it left, and a
    // refused read must leave it empty.
    DirectoryResult r_;
    // Calls pile up over several reads; a test that checks them file by file clears them before
    // each one.
    testing_support::ScriptedMessages messages_;
};

TEST_F(ExportRules, EntriesAreCountedAsTheWalkCountsThem) {
    // The cluster of 512 tells rounding apart from the export's own "dsize": for h1 both give 8192
    // with 4096, but 512 gives 5120. With 0 the plain "asize" of 5000 must come out.
    for (const long double cluster : {0.0L, 4096.0L, 512.0L}) {
        SCOPED_TRACE(double(cluster));
        ASSERT_EQ(Read(Write(kExport), cluster), Outcome::Done);
        EXPECT_EQ(results_testing::RecordLines(r_), Expected(ExportTable(cluster), "/srv/"));
        // The export's timestamp counts seconds since 1970, while the header holds the platform's
        // date value, so the expected time goes through the same conversion.
        EXPECT_EQ(r_.Header().ResultTime,
                  platform::DateTimeValue(QDateTime::fromSecsSinceEpoch(1700000000)));
        // The export says nothing of free space, and the header marks that with this value instead
        // of 0, which would read as a full disk.
        EXPECT_EQ(r_.Header().FreeSpace, tally::kSizeMinusOne);
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(ExportRules, StartPathsNamesAndLevels) {
    // The root keeps its one "/"; a name over 255 bytes is cut; a start directory without
    // a time has time 0.
    const std::string longName(300, 'n');
    // The header object is empty and the minor version is 0; neither keeps an export from being
    // read.
    ASSERT_EQ(Read(Write("[1,0,{},[{\"name\":\"/\"},[{\"name\":\"" + longName + "\"}]]]")),
              Outcome::Done);
    EXPECT_EQ(results_testing::RecordLines(r_),
              Expected({{-1, "", 0, 0}, {0, std::string(255, 'n')}}, "/"));
    EXPECT_EQ(r_.Header().ResultTime, 0);

    // Below the deepest level a table holds, subdirectories take their cluster but get no
    // record, as in the walk.
    const int levels = 32767 + 3;
    // Builds 32770 directories, one inside the other, each with a file "f" of one byte. The
    // innermost also gets "last", which gives the comma after its "f" an element to follow.
    std::string deep = "[1,2,{},";
    for (int i = 0; i < levels; ++i) deep += "[{\"name\":\"d\"},{\"name\":\"f\",\"asize\":1},";
    deep += "{\"name\":\"last\"}";
    for (int i = 0; i < levels; ++i) deep += "]";
    deep += "]";
    ASSERT_EQ(Read(Write(deep), 4096), Outcome::Done);
    // Indexes start at 0, so 32767 records are left, one for each level, and the three directories
    // below them have none. The checks of record 32766 need it to exist, hence the assertion.
    ASSERT_EQ(r_.LastIndex(), 32766);
    EXPECT_EQ(r_.Header().MaxLevel, 32767);
    EXPECT_EQ(r_.Record(32766).OwnFiles, 1);
    // One cluster is for its file "f" and one for the subdirectory that got no record.
    EXPECT_EQ(r_.Record(32766).OwnSize.Widen(), 2 * 4096);
    // One "f" for each record. The files in the three directories without a record, "last" among
    // them, are not counted anywhere.
    EXPECT_EQ(r_.Record(0).TotalFiles, 32767);
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(ExportRules, DamagedAndUnsupportedExportsSayWhatIsWrong) {
    // Ends with the bracket that closes the export, leaving out the line end, so cases can cut or
    // add text right at that bracket.
    const std::string whole = kExport.substr(0, kExport.rfind(']') + 1);
    // Gives everything before the first place where the text occurs. The text must occur in the
    // export, or the whole export comes back uncut.
    const auto upTo = [&](const std::string& text) {
        return kExport.substr(0, kExport.find(text));
    };
    // Replaces the first occurrence only, so the text must be long enough to hit the right entry:
    // "x" with its comma finds the file in WINDOWS, not the unknown member "x" before it. A text
    // that does not occur makes replace throw.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = kExport;
        return text.replace(text.find(from), from.size(), to);
    };
    const QByteArray gzipped = Gzipped(kExport);
    const QString corrupt = QStringLiteral("File is corrupt and cannot be opened.");
    const QString neither = QStringLiteral(
        "File is neither a Quillmere saved file nor a disk usage export of ncdu or gdu.");
    const QString noDirectory = QStringLiteral("The disk usage export holds no directory.");
    // The message names the file by its full path, so the loop below must write each case under
    // this same name.
    const QString refused =
        QStringLiteral("The disk usage export ") + dir_.filePath("damaged") + " cannot be read: ";
    // Two kinds of fault show here. Where the text breaks off or stops making sense after the
    // start directory, what was read stays and the message counts it; where an entry is well
    // formed but holds an impossible value, the whole export is refused and no record stays.
    const struct {
        const char* what;
        QByteArray bytes;
        // Not looked at when the message is empty. The warnings here all go with a file that
        // leaves no table.
        MsgKind kind;
        QString message;         // empty: none
        // Also the number in "directories read", as the start directory, record 0, is not counted:
        // a cut inside "sub" leaves MNT, proc and skipped.tmp, so 3.
        std::int32_t last;       // the last record left; -1: none
        // An undamaged read gives 6: four in the start directory and one each in "sub" and
        // WINDOWS.
        std::int32_t files = 0;  // the files of the table left
    } cases[] = {
        {"whole, without the last line end",
         QByteArray::fromStdString(whole),
         MsgKind::Error,
         {},
         7,
         6},
        {"after a byte-order mark",
         QByteArray::fromStdString("\xEF\xBB\xBF" + kExport),
         MsgKind::Error,
         {},
         7,
         6},
        {"after more blanks than the first look takes",
         QByteArray::fromStdString(std::string(5000, ' ') + "\n" + kExport),
         MsgKind::Error,
         {},
         7,
         6},
        {"gzip with zero padding after it",
         gzipped + QByteArray(10000, '\0'),
         MsgKind::Error,
         {},
         7,
         6},
        {"gzip with zero padding and then something else", gzipped + QByteArray(100, '\0') + "x",
         MsgKind::Error, "File may be corrupt, 7 directories read.", 7, 6},
        {"cut inside a file", QByteArray::fromStdString(upTo("ifo\"")), MsgKind::Error,
         "File may be corrupt, 0 directories read.", 0, 2},
        {"cut inside a directory's own object",
         QByteArray::fromStdString(upTo("b\",\"asize\":4096,\"read")), MsgKind::Error,
         "File may be corrupt, 3 directories read.", 3, 4},
        {"cut before the last bracket",
         QByteArray::fromStdString(whole.substr(0, whole.size() - 1)), MsgKind::Error,
         "File may be corrupt, 7 directories read.", 7, 6},
        {"text after the end", QByteArray::fromStdString(whole + " ]"), MsgKind::Error,
         "File may be corrupt, 7 directories read.", 7, 6},
        {"a size that is no count",
         QByteArray::fromStdString(with("\"asize\":10", "\"asize\":-10")), MsgKind::Error,
         refused + R"(the entry "a" in "/srv" has "asize" -10, which is not a whole number )"
                   "from 0 to 9223372036854775807.",
         -1},
        {"a size past 2^63 - 1",
         QByteArray::fromStdString(with("\"asize\":10", "\"asize\":9223372036854775808")),
         MsgKind::Error,
         refused + R"(the entry "a" in "/srv" has "asize" 9223372036854775808, which is not a )"
                   "whole number from 0 to 9223372036854775807.",
         -1},
        {"a time past the year 9999", QByteArray::fromStdString(with("1700000000", "999999999999")),
         MsgKind::Error, refused + R"(its "timestamp" 999999999999 is no time from 1970 to 9999.)",
         -1},
        {"an inode past 2^63 - 1 (overlayfs gives them)",
         QByteArray::fromStdString(with("\"ino\":9,", "\"ino\":18446744073709551615,")),
         MsgKind::Error,
         {},
         7,
         6},
        {"a name that holds a \"/\"", QByteArray::fromStdString(with("\"sub\"", "\"a/sub\"")),
         MsgKind::Error,
         refused +
             R"(the entry "a/sub" in "/srv" has a name that no entry can have: it holds a "/".)",
         -1},
        {"a file's name that is empty", QByteArray::fromStdString(with("\"fifo\"", "\"\"")),
         MsgKind::Error,
         refused + R"(the entry "" in "/srv" has a name that no entry can have: it is empty.)", -1},
        {"a name \"..\" below a subdirectory",
         QByteArray::fromStdString(with("\"WINDOWS\"", "\"..\"")), MsgKind::Error,
         refused + R"(the entry ".." in "/srv" has a name that no entry can have: it is )"
                   R"("." or "..".)",
         -1},
        {"a name \".\"", QByteArray::fromStdString(with("\"proc\"", "\".\"")), MsgKind::Error,
         refused +
             R"(the entry "." in "/srv" has a name that no entry can have: it is "." or "..".)",
         -1},
        {"a name that holds a NUL",
         QByteArray::fromStdString(with("\"x\",", "\"x\\u0000\\u009b\",")), MsgKind::Error,
         refused + "the entry \"x\\x00\\u009b\" in \"/srv/WINDOWS\" has a name that no "
                   "entry can have: it holds a NUL.",
         -1},
        {"two directories of one name", QByteArray::fromStdString(with("\"WINDOWS\"", "\"sub\"")),
         MsgKind::Error, refused + R"(the directory "/srv" holds two directories named "sub".)",
         -1},
        {"a start directory without a name", QByteArray::fromStdString(with("\"/srv\"", "\"\"")),
         MsgKind::Error,
         refused + R"(the start directory "" has a path that no directory can have: it is )"
                   "empty.",
         -1},
        {"a start path longer than a results file holds",
         QByteArray::fromStdString(with("\"/srv\"", "\"/" + std::string(65534, 'p') + "\"")),
         MsgKind::Error,
         refused + "the start directory \"/" + QString(299, 'p') +
             "...\" has a path that no directory can have: it is longer than 65535 bytes.",
         -1},
        {"a name that is no string", QByteArray::fromStdString(with("\"sub\"", "7")),
         MsgKind::Error, "File may be corrupt, 3 directories read.", 3, 4},
        {"gzip without its last bytes", gzipped.left(gzipped.size() - 8), MsgKind::Error,
         "File may be corrupt, 7 directories read.", 7, 6},
        {"cut before the start directory", QByteArray::fromStdString(upTo("\"/srv\"")),
         MsgKind::Warning, corrupt, -1},
        {"gzip magic and then no gzip", QByteArrayLiteral("\x1f\x8bnot compressed at all"),
         MsgKind::Warning, corrupt, -1},
        {"not JSON", "[this is not JSON]", MsgKind::Warning, neither, -1},
        {"JSON of another layout", R"(["a","b"])", MsgKind::Warning, neither, -1},
        {"no array for the start directory", R"([1,2,{},{"name":"/"}])", MsgKind::Warning, neither,
         -1},
        {"a version that is no count", R"([1.5,0,{},[{"name":"/"}]])", MsgKind::Warning, neither,
         -1},
        {"another major version", R"([2,0,{"progname":"ncdu"},[{"name":"/"}]])", MsgKind::Warning,
         "This disk usage export is of format version 2. Only version 1 can be read.", -1},
        {"no start directory", R"([1,2,{"progname":"ncdu","timestamp":1}])", MsgKind::Warning,
         noDirectory, -1},
        {"an empty array", "  []", MsgKind::Warning, noDirectory, -1},
        {"nothing but blanks", QByteArray(5000, ' '), MsgKind::Warning, noDirectory, -1},
        {"gzip of nothing", Gzipped(""), MsgKind::Warning, noDirectory, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir_.filePath("damaged");
        results_testing::WriteBytes(file, c.bytes);
        messages_.Calls.clear();
        const Outcome read = Read(file, 4096);
        // A table kept in part still counts as done; the message alone tells the user that
        // something is lacking.
        EXPECT_EQ(read, c.last < 0 ? Outcome::Failed : Outcome::Done);
        EXPECT_EQ(r_.LastIndex(), c.last);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages_.Calls.empty());
        } else {
            // Must stop the test if it fails, since the next lines take the first call.
            ASSERT_EQ(messages_.Calls.size(), 1u);
            EXPECT_EQ(messages_.Calls[0].Kind, c.kind);
            EXPECT_EQ(messages_.Calls[0].Text, c.message);
        }
        EXPECT_EQ(results_testing::ReadBytes(file), c.bytes);  // reading changes nothing
        // A refused export leaves no record 0 to look at.
        if (c.last >= 0) {
            EXPECT_EQ(r_.Record(0).TotalFiles, c.files);  // rolled up
        }
    }
}

TEST_F(ExportRules, EveryRandomlyDamagedCopyIsRefusedOrReadAsATree) {
    // A fixed seed makes each run damage the same copies in the same way. A copy depends on all
    // the draws before it, so copy n can be had again only by running the loop from the start.
    std::mt19937 rng(20261222);
    const QString file = dir_.filePath("damaged");
    int read = 0;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        QByteArray bytes = QByteArray::fromStdString(kExport);
        const unsigned kind = rng() % 3;  // 0 cut, 1 flips, 2 both
        // The new length is from 0 to one less than the old, so a cut takes at least one byte and
        // may take all of them.
        if (kind != 1) bytes.truncate(static_cast<qsizetype>(rng() % bytes.size()));
        if (kind != 0) {
            // Changes one to four bytes. The mask is from 1 to 255, never 0, so each step does
            // alter its byte, though two steps may hit the same one. A copy cut to nothing has no
            // byte to pick, and the remainder by its size would divide by zero.
            for (unsigned k = 1 + rng() % 4; k > 0 && !bytes.isEmpty(); --k)
                bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
        }
        results_testing::WriteBytes(file, bytes);
        messages_.Calls.clear();
        const Outcome outcome = Read(file, 4096);
        // No message at all is fine too: a changed letter in a name, say, still makes a valid
        // export.
        ASSERT_LE(messages_.Calls.size(), 1u);
        // The outcome and the table must agree: failed with no records, or done with at least the
        // start directory.
        ASSERT_EQ(outcome, r_.Empty() ? Outcome::Failed : Outcome::Done);
        if (r_.Empty()) continue;
        ++read;
        // Every record is one row, met once, and the totals are the own values summed.
        std::int32_t rows = 0, files = 0;
        // Goes through the table by its tree structure, so a wrong parent or child range shows as
        // a row missed or met twice, and the count then differs from the number of records.
        tally::ForEachListedRow(r_, [&](const tally::TDirRecord& rec) {
            ++rows;
            files += rec.OwnFiles;
        });
        ASSERT_EQ(rows, r_.LastIndex() + 1);
        ASSERT_EQ(r_.Record(0).TotalFiles, files);
    }
    // A reader that refused every copy would skip the tree checks above and still get this far, so
    // enough copies must have been read for them to mean something.
    EXPECT_GT(read, 100);  // both outcomes were met
    EXPECT_LT(read, 3000);
}

}  // namespace
