/*
 * Saves results to files and reads them back, both as tables and as raw bytes. Most tests of the
 * reader take a valid RawFile of kTree, change one thing, encode it and pass it to ReadRaw, then
 * check the outcome, the messages and what is left in the table. Tests of the writer compare its
 * bytes with a layout made apart from it, or save, read and save again. The messages collect in
 * one list for the whole test, so a loop over cases has to clear it before each read.
 */
#include "results_file/results_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <limits>

#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "result_fixture.h"
#include "tally/sort_dirs.h"
#include "tally/tree_walk.h"

using platform::MsgKind;
using results_file::ReadResultsFile;
using results_file::WriteResultsFile;
using results_testing::BuildResult;
using results_testing::Dir;
using results_testing::RawFile;
using results_testing::RawRecord;
using tally::DirectoryResult;
using tally::Outcome;
using tally::SizeValue;

namespace {

// Expected sizes go through the same narrowing as stored ones, so they can be compared for
// equality without a tolerance.
SizeValue Size(long double v) {
    return SizeValue::Narrow(v);
}

// root (3 subdirectories) / A (2) / B / C; A / D, E; E / F.
const std::vector<Dir> kTree = {
    {1, "", 2, 8192}, {2, "A", 1, 4096}, {3, "D", 0, 0},         {3, "E", 5, 20480},
    {4, "F", 1, 512}, {2, "B", 7, 1e6L}, {2, "C", -2, -4096.0L},
};

// kTree is given depth-first but stored breadth-first, and the tests below count on the indexes
// this gives: 0 root, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F. The root's children are 1 to 3, A's are 4 to 5
// and E's is 6. A change to the tree shifts the record numbers used in the damage cases.
class ResultsFile : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Reads bytes written as a file; the table starts with a result that must go.
    void ReadRaw(const QByteArray& bytes) {
        // If the reader left the old rows in place after a refusal, the checks for an empty table
        // would find these seven records.
        BuildResult(r_, kTree);
        results_testing::WriteBytes(Path("in.QMF"), bytes);
        outcome_ =
            ReadResultsFile(testing_support::TestServices().With(messages_), r_, Path("in.QMF"));
    }
    // Built in a table of its own, so r_ stays as it was. Each call gives a fresh copy, and damage
    // done for one case can't reach the next.
    RawFile ValidRaw() {
        DirectoryResult t;
        BuildResult(t, kTree);
        return results_testing::RawOf(t);
    }

    QTemporaryDir dir_;
    DirectoryResult r_;
    Outcome outcome_ = Outcome::Done;  // of the last ReadRaw
    // Keeps every message shown since Calls was last cleared; ReadRaw doesn't clear it.
    testing_support::ScriptedMessages messages_;
    platform::ProbeSession probe_;
};

// The expected bytes are spelled out by hand and not made by Encode, so a mistake shared by the
// writer and Encode still shows here.
TEST_F(ResultsFile, LaysOutHeaderAndRecordByte) {
    r_.SetResultPath("/data/");
    r_.SetResultTime(738000.25);
    r_.SetFreeSpace(tally::kSizeMinusOne);
    tally::TDirRecord& root = *r_.GetDirRecord(0);
    // A first child above the last one means no children. The name stays empty because the file
    // stores the start path in the root's place: length 6, then "/data/".
    root = {.Parent = -1,
            .FirstChild = 1,
            .LastChild = 0,
            .OwnFiles = 3,
            .TotalFiles = 3,
            .OwnSize = tally::kSizeKilo,
            .TotalSize = tally::kSizeKilo,
            .Level = 1,
            .Listed = 1,
            .Name = {}};
    // All three parts are set, so the trailer has every entry the fixture's TrailerOf knows, in
    // the order CNTG, EXCL, NAME.
    r_.SetMaking(
        {tally::Counting{tally::SizeValue::Narrow(4096)}, std::vector<std::string>{"logs"}, true});
    ASSERT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("one.QMF")),
        Outcome::Done);
    // Numbers are low byte first. The header takes 8 + 8 + 6 = 22 bytes, the record 22 + 6 + 1 =
    // 29, and the trailer 8 + 15 + 18 + 9 + 8 = 58, which makes 109 in all.
    const QByteArray expected = QByteArray::fromHex(
        "514d463136303032"  // QMF16002
        "00000080a0852641"  // 738000.25
        "810000000080"      // -1
        "0100"
        "01000000"
        "00000000"
        "03000000"
        "8b0000000000"
        "0600"
        "2f646174612f"
        "65"                    // "/data/", "e"
        "514d46545241494c"      // QMFTRAIL
        "434e544707000000"      // CNTG, 7 bytes:
        "438d0000000000"        //   C, clusters of 4096
        "4558434c0a000000"      // EXCL, 10 bytes:
        "0100000004006c6f6773"  // one pattern of 4 bytes, "logs"
        "4e414d450100000058"    // NAME, 1 byte: X, exact
        "444f4e4500000000");    // DONE
    // Compared as hex so that a failure prints readable digits instead of raw bytes.
    EXPECT_EQ(results_testing::ReadBytes(Path("one.QMF")).toHex(), expected.toHex());
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(ResultsFile, TheTrailerSaysHowTheResultWasMadeAndIsReadStrictly) {
    BuildResult(r_, kTree);
    // Counting by space on disk has no cluster; the hand-made layout above covers the other way,
    // with a cluster of 4096.
    const tally::ResultMaking made{tally::Counting{{}, true}, std::vector<std::string>{"a", "b/c"},
                                   true};
    r_.SetMaking(made);
    ASSERT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("made.QMF")),
        Outcome::Done);
    ASSERT_EQ(
        ReadResultsFile(testing_support::TestServices().With(messages_), r_, Path("made.QMF")),
        Outcome::Done);
    EXPECT_EQ(r_.Header().Making.Counted->SpaceOnDisk, true);
    EXPECT_EQ(r_.Header().Making.Excludes, made.Excludes);
    EXPECT_TRUE(r_.Header().Making.ExactNames);

    // Writes the true length before each value, so a case built with it is wrong only in the key
    // or value it passes, not in its framing.
    const auto entry = [](const char* key, const std::string& value) {
        std::string e(key, 4);
        for (int i = 0; i < 4; ++i) e += static_cast<char>(value.size() >> (8 * i));
        return e + value;
    };
    const std::string magic = "QMFTRAIL";
    const std::string done = entry("DONE", "");
    // The explicit length 7 keeps the NUL bytes; taken as a plain C string, the value would end
    // after two bytes.
    const std::string cluster4k = entry("CNTG", std::string("C\x8d\0\0\0\0\0", 7));
    // Each refused trailer breaks one rule. An entry here is 8 bytes of key and length plus its
    // value, so the 9 bytes of the cut entry hold one of the seven value bytes. The case with too
    // many patterns announces 2 and holds only "a". An unknown key is skipped if it is in
    // capitals, while "cntg" is refused.
    const struct {
        const char* what;
        std::string trailer;
        bool read;
    } cases[] = {
        {"no trailer: a file of an older writer", "", true},
        {"nothing but the end", magic + done, true},
        {"an entry of a later version, skipped", magic + entry("LRGF", "abc") + cluster4k + done,
         true},
        {"another magic", "QMFTRAIX" + done, false},
        {"one stray byte", "x", false},
        {"cut short before its end", magic + cluster4k, false},
        {"cut inside an entry", magic + cluster4k.substr(0, 9), false},
        {"bytes after its end", magic + done + "x", false},
        {"a key twice", magic + cluster4k + cluster4k + done, false},
        {"a key that is no key", magic + entry("cntg", "") + done, false},
        {"a counting of another length", magic + entry("CNTG", "C") + done, false},
        {"an unknown way of counting",
         magic + entry("CNTG", std::string("Z\0\0\0\0\0\0", 7)) + done, false},
        {"space on disk with a cluster",
         magic + entry("CNTG", std::string("D\x8d\0\0\0\0\0", 7)) + done, false},
        {"a negative cluster", magic + entry("CNTG", std::string("C\x8d\0\0\0\0\x80", 7)) + done,
         false},
        {"more patterns than it holds",
         magic + entry("EXCL", std::string("\2\0\0\0\1\0a", 7)) + done, false},
        {"an empty pattern", magic + entry("EXCL", std::string("\1\0\0\0\0\0", 6)) + done, false},
        {"names of another kind", magic + entry("NAME", "Y") + done, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawFile raw = ValidRaw();
        raw.Trailer = c.trailer;
        messages_.Calls.clear();
        ReadRaw(results_testing::Encode(raw));
        EXPECT_EQ(outcome_, c.read ? Outcome::Done : Outcome::Failed);
        if (c.read) {
            EXPECT_EQ(r_.LastIndex(), 6);
            EXPECT_TRUE(messages_.Calls.empty());
            // No accepted trailer has a NAME or EXCL entry, so both must be unset, although the
            // round trip above had set them in r_.
            EXPECT_FALSE(r_.Header().Making.ExactNames);
            EXPECT_FALSE(r_.Header().Making.Excludes);
        } else {
            // The records are whole in every case, yet a bad trailer alone costs the entire
            // result: nothing is kept and no count of directories is shown.
            EXPECT_TRUE(r_.Empty());
            EXPECT_EQ(messages_.Texts(),
                      std::vector<QString>{"File is corrupt and cannot be opened."});
        }
    }
}

TEST_F(ResultsFile, WritesEveryRecordAndReadsItBack) {
    BuildResult(r_, kTree);
    tally::SortDirs(r_,
                    tally::SortKey::Size);  // child ranges no longer in the order of their parents
    // Taken after the sort, because the file keeps the table's order as it stands at the time of
    // the save.
    const QByteArray expected = results_testing::Encode(results_testing::RawOf(r_));
    ASSERT_EQ(WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("t.QMF")),
              Outcome::Done);
    ASSERT_EQ(results_testing::ReadBytes(Path("t.QMF")), expected);
    const std::vector<std::string> rows = results_testing::ListedRows(r_);

    // Read into a fresh table, so nothing found in it can be left over from r_.
    DirectoryResult back;
    ASSERT_EQ(ReadResultsFile(testing_support::TestServices().With(messages_), back, Path("t.QMF")),
              Outcome::Done);
    EXPECT_TRUE(messages_.Calls.empty());
    EXPECT_EQ(back.Header().ResultPath, "/data/");
    EXPECT_EQ(back.Header().ResultTime, 738000.25);
    EXPECT_EQ(back.Header().FreeSpace, Size(1e9L));
    EXPECT_EQ(back.Header().MaxLevel, 4);
    EXPECT_EQ(results_testing::ListedRows(back), rows);
    // The file holds own sizes only, so this total of 1029184 has to be rolled up again by the
    // reader. C's -4096 counts as negative.
    EXPECT_EQ(back.Record(0).TotalSize, Size(8192 + 4096 + 20480 + 512 + 1e6L - 4096));
    // The same bytes from a second save show that the read lost or changed nothing the file can
    // hold, child ranges and order included.
    ASSERT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), back, Path("again.QMF")),
        Outcome::Done);
    EXPECT_EQ(results_testing::ReadBytes(Path("again.QMF")), expected);
}

TEST_F(ResultsFile, WalkedTreeReadsBackAsWalked) {
    QTemporaryDir tree;
    const QByteArray root = QFile::encodeName(tree.path());
    // mkpath makes the parents too: two directories for the first path, one each for the next two
    // and three for the last. With the root that is eight, hence the last index 7 below.
    for (const QByteArray& sub :
         {QByteArray("/with space/UPPER"), QByteArray("/") + QByteArray(255, 'L'),
          QByteArray("/not utf8 \xff\xfe"), QByteArray("/Caps/deeper/deepest")}) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(root + sub)));
    }
    results_testing::WriteBytes(QFile::decodeName(root + "/Caps/f"), QByteArray(5000, 'x'));
    testing_support::RecordingProgress label;
    ASSERT_EQ(tally::RunTotalling(messages_, probe_, r_, root.toStdString(),
                                  {SizeValue::Narrow(4096)}, tally::SortKey::Size, label),
              Outcome::Done);
    ASSERT_EQ(r_.LastIndex(), 7);
    const std::vector<std::string> walked = results_testing::ListedRows(r_);
    ASSERT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("walk.QMF")),
        Outcome::Done);
    const QByteArray saved = results_testing::ReadBytes(Path("walk.QMF"));
    EXPECT_EQ(saved, results_testing::Encode(results_testing::RawOf(r_)));

    DirectoryResult back;
    ASSERT_EQ(
        ReadResultsFile(testing_support::TestServices().With(messages_), back, Path("walk.QMF")),
        Outcome::Done);
    EXPECT_EQ(results_testing::ListedRows(back), walked);
    // The walk was given the path without a slash at its end; the stored start path has one.
    EXPECT_EQ(back.Header().ResultPath, root.toStdString() + "/");
    ASSERT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), back, Path("again.QMF")),
        Outcome::Done);
    EXPECT_EQ(results_testing::ReadBytes(Path("again.QMF")), saved);
    EXPECT_TRUE(messages_.Calls.empty());
}

// A start path past the 4096 bytes of a system call (an export may start at one) is kept
// whole too, up to the most its 16-bit length holds: cut, it would name other directories.
TEST_F(ResultsFile, KeepsLongNamesWhole) {
    const std::string longName(255, 'n');
    // The path is built to exactly this length: two slashes and length - 2 letters. 4096 and 4097
    // lie on either side of the system call's limit, and 65535 is the largest value of the 16-bit
    // length field. The limit of 255 for names doesn't hold for the start path.
    for (const std::size_t length : {302, 4096, 4097, 5025, 65535}) {
        SCOPED_TRACE(length);
        const std::string longPath = "/" + std::string(length - 2, 'p') + "/";
        BuildResult(r_, {{1, ""}, {2, longName}, {2, "Mixed Case.Name"}}, longPath);
        ASSERT_EQ(
            WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("long.QMF")),
            Outcome::Done);
        DirectoryResult back;
        ASSERT_EQ(ReadResultsFile(testing_support::TestServices().With(messages_), back,
                                  Path("long.QMF")),
                  Outcome::Done);
        ASSERT_EQ(back.LastIndex(), 2);
        // Compared inside EXPECT_TRUE so that a failure prints the length and not two paths of up
        // to 65535 letters.
        EXPECT_TRUE(back.Header().ResultPath == longPath) << back.Header().ResultPath.size();
        EXPECT_EQ(back.Record(1).Name.View(), longName);
        EXPECT_EQ(back.Record(2).Name.View(), "Mixed Case.Name");
    }
}

// r_ has no record at all, so not even a header is written, and the save still counts as done.
// Such a file can't be read back: the next test's empty magic is refused.
TEST_F(ResultsFile, EmptyTableWritesAnEmptyFile) {
    EXPECT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("empty.QMF")),
        Outcome::Done);
    // Needed beside the size check, as ReadBytes gives empty bytes for a missing file too.
    EXPECT_TRUE(QFileInfo::exists(Path("empty.QMF")));
    EXPECT_EQ(results_testing::ReadBytes(Path("empty.QMF")).size(), 0);
}

struct Refusal {
    const char* Start;
    // Null stands for the long text about a later version, which the test keeps in a variable of
    // its own.
    const char* Text;
};

// The texts show which check comes first. Five characters that aren't all digits, or too few, give
// the text with a full stop, even after QMF32. Other letters before good digits give the one
// without it. After QMF16, numbers below 002 are too old and those above it too new.
TEST_F(ResultsFile, RefusesForeignMagicsInOrder) {
    const QString later = QStringLiteral(
        "This file was saved with a later version of the Quillmere program. Please upgrade to "
        "open this file.");
    const Refusal cases[] = {
        {"QMF16xyz", "File is not a Quillmere saved file."},
        {"QMF32abc", "File is not a Quillmere saved file."},  // the digits are tested first
        {"QMF16", "File is not a Quillmere saved file."},
        {"", "File is not a Quillmere saved file."},
        {"QMF32002", "Cannot open Windows 95 versions with Windows 3.1 program"},
        {"QMF32003", "Cannot open Windows 95 versions with Windows 3.1 program"},
        {"qmf16002", "File is not a Quillmere saved file"},
        {"XYZ16002", "File is not a Quillmere saved file"},
        {"QMF16001", "This file version is no longer supported."},
        {"QMF16000", "This file version is no longer supported."},
        {"QMF16003", nullptr},
        {"QMF16100", nullptr},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.Start);
        RawFile f = ValidRaw();
        f.Magic = c.Start;
        QByteArray bytes = results_testing::Encode(f);
        // Encode puts the time straight after the magic, so a short magic would be filled up to
        // eight bytes with bytes of the time. The cut leaves a file that really is that short.
        if (f.Magic.size() < 8) bytes = bytes.left(static_cast<qsizetype>(f.Magic.size()));
        messages_.Calls.clear();
        ReadRaw(bytes);
        ASSERT_EQ(messages_.Calls.size(), 1u);
        EXPECT_EQ(messages_.Calls[0].Text, c.Text ? QString::fromLatin1(c.Text) : later);
        EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Warning);
        EXPECT_EQ(outcome_, Outcome::Failed);
        EXPECT_EQ(r_.LastIndex(), -1);
    }
}

TEST_F(ResultsFile, MissingFileEmptiesTheTable) {
    // The table starts full, so the last index of -1 at the end shows that the failed open cleared
    // it.
    BuildResult(r_, kTree);
    EXPECT_EQ(
        ReadResultsFile(testing_support::TestServices().With(messages_), r_, Path("none.QMF")),
        Outcome::Failed);
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{"An error occurred while attempting to open " +
                                   Path("none.QMF") + "."});
    EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Error);
    EXPECT_EQ(r_.LastIndex(), -1);
}

// Offset of the end of record k's name (its marker follows).
qsizetype NameEnd(const RawFile& f, std::size_t k) {
    // 22 is the header (8 magic, 8 time, 6 free space), and 23 is a record without its name: 2 + 4
    // + 4 + 4 + 6 + 2, plus the marker.
    qsizetype at = 22;
    for (std::size_t i = 0; i <= k; ++i)
        at += 23 + static_cast<qsizetype>(f.Records[i].Name.size());
    // One back from the record's end is its marker. For the root, named "/data/", that is 22 + 23
    // + 6 - 1 = 50.
    return at - 1;
}

TEST_F(ResultsFile, FileCutShortKeepsTheRecordsReadInFull) {
    const RawFile f = ValidRaw();
    const QByteArray whole = results_testing::Encode(f);
    struct Cut {
        qsizetype Length;
        int Records;
    };
    // In numbers the cuts leave 122, 121, 108 and 51 bytes. A record counts once its name is
    // complete: at 122 C is kept without its marker, at 121 it is lost.
    const Cut cuts[] = {
        {NameEnd(f, 3), 4},       // marker of the fourth record missing
        {NameEnd(f, 3) - 1, 3},   // inside the fourth record's name
        {NameEnd(f, 2) + 10, 3},  // inside the fourth record's fields
        {NameEnd(f, 0) + 1, 1},   // the root alone
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.Length);
        messages_.Calls.clear();
        ReadRaw(whole.left(c.Length));
        // The message leaves out the root: four records kept are "3 directories read."
        EXPECT_EQ(messages_.Texts(),
                  std::vector<QString>{QStringLiteral("File may be corrupt, ") +
                                       QString::number(c.Records - 1) + " directories read."});
        EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Error);
        ASSERT_EQ(r_.LastIndex(), c.Records - 1);
        // Ranges reaching past the records read are cut back; the rest is rolled up.
        for (std::int32_t i = 0; i <= r_.LastIndex(); ++i) {
            const tally::TDirRecord& rec = r_.Record(i);
            // Either the record has no children or its last child is one that was read. A range
            // still pointing past the end would lead a walk out of the table.
            EXPECT_TRUE(rec.LastChild < rec.FirstChild || rec.LastChild <= r_.LastIndex()) << i;
        }
    }
    // The fourth record is C; A's subdirectories were not reached, so A has none.
    ReadRaw(whole.left(NameEnd(f, 3)));
    // The totals hold only what was read: 2 + 1 + 7 - 2 = 8 files for the root, and A's total
    // shrinks to its own 4096 because D and E are gone.
    EXPECT_EQ(results_testing::ListedRows(r_),
              (std::vector<std::string>{" 1 2/8 8192/1008192", "A 2 1/1 4096/4096",
                                        "B 2 7/7 1000000/1000000", "C 2 -2/-2 -4096/-4096"}));
}

TEST_F(ResultsFile, FileCutShortWhoseRecordsFormNoTreeGetsOneMessage) {
    RawFile f = ValidRaw();
    f.Records[1].Level = 3;  // A: no child of the root's level
    const QByteArray whole = results_testing::Encode(f);
    // Two records are read in full, the root and the A with the wrong level. The file is thus both
    // short and no tree, and only the refusal may be shown, not the count of directories as well.
    ReadRaw(whole.left(NameEnd(f, 2) - 1));  // cut inside the third record
    EXPECT_EQ(messages_.Texts(), std::vector<QString>{"File is corrupt and cannot be opened."});
    EXPECT_EQ(outcome_, Outcome::Failed);
    EXPECT_TRUE(r_.Empty());
}

TEST_F(ResultsFile, DamagedMarkerEndsTheReadWithTheMessage) {
    RawFile f = ValidRaw();
    // Record 2 is B. Its fields and name are whole, so it is kept and the read stops after it; the
    // count of 2 again leaves out the root.
    f.Records[2].Marker = 'x';
    ReadRaw(results_testing::Encode(f));
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{QStringLiteral("File may be corrupt, 2 directories read.")});
    EXPECT_EQ(r_.LastIndex(), 2);
}

TEST_F(ResultsFile, RefusesDamagedFilesWithAnEmptyTable) {
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Each change is made to a fresh valid file and breaks one rule: every record but the root
    // lies in exactly one range, after its parent and one level below it. With the root's last
    // child at 2, for instance, C at index 3 belongs to nobody.
    const std::vector<std::pair<const char*, std::function<void(RawFile&)>>> damage = {
        {"root level 2", [](RawFile& f) { f.Records[0].Level = 2; }},
        {"level not parent + 1", [](RawFile& f) { f.Records[4].Level = 4; }},
        {"range before its parent", [](RawFile& f) { f.Records[1].FirstChild = 1; }},
        {"range past the end", [](RawFile& f) { f.Records[1].LastChild = 7; }},
        {"overlapping ranges", [](RawFile& f) { f.Records[2].FirstChild = 5; }},
        {"record in no range", [](RawFile& f) { f.Records[0].LastChild = 2; }},
        {"negative range",
         [](RawFile& f) {
             // Both ends are negative but in rising order, so this isn't the form of a directory
             // without children.
             f.Records[1].FirstChild = -5;
             f.Records[1].LastChild = -1;
         }},
        {"name above 255", [](RawFile& f) { f.Records[2].Name = std::string(256, 'x'); }},
        // Names no directory on disk has: two rows of one path, or a path of none.
        {"name with a slash", [](RawFile& f) { f.Records[2].Name = "D/E"; }},
        {"empty name", [](RawFile& f) { f.Records[3].Name = ""; }},
        {"name ..", [](RawFile& f) { f.Records[4].Name = ".."; }},
        {"name with a NUL", [](RawFile& f) { f.Records[5].Name = std::string("B\0x", 3); }},
        {"empty start path", [](RawFile& f) { f.Records[0].Name = ""; }},
        {"two directories of one name in a file of exact names",
         [](RawFile& f) {
             // The root's first two children, A and B, both become "A". The trailer has to be
             // replaced as well, since only its NAME entry makes equal names an error.
             const std::int32_t first = f.Records[0].FirstChild;
             f.Records[first + 1].Name = f.Records[first].Name;
             f.Trailer = results_testing::TrailerOf({{}, {}, true});
         }},
        {"time not a number", [nan](RawFile& f) { f.Time = nan; }},
        {"time past 9999", [](RawFile& f) { f.Time = 4e6; }},
        {"size beyond any drive", [](RawFile& f) { f.Records[3].OwnSize = Size(1e31L); }},
        {"free space beyond any drive", [](RawFile& f) { f.FreeSpace = Size(-1e31L); }},
    };
    for (const auto& [what, change] : damage) {
        SCOPED_TRACE(what);
        RawFile f = ValidRaw();
        change(f);
        messages_.Calls.clear();
        ReadRaw(results_testing::Encode(f));
        EXPECT_EQ(messages_.Texts(),
                  std::vector<QString>{QStringLiteral("File is corrupt and cannot be opened.")});
        // A refused file is a warning; a missing or shortened one is shown as an error.
        EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Warning);
        EXPECT_EQ(r_.LastIndex(), -1);
    }
    // In an older file names are in a display form: DOCS and Docs are both Docs there.
    RawFile older = ValidRaw();
    // The same two equal names as in the damage above, but ValidRaw's trailer has no NAME entry,
    // so the file is read without a message.
    older.Records[older.Records[0].FirstChild + 1].Name =
        older.Records[older.Records[0].FirstChild].Name;
    messages_.Calls.clear();
    ReadRaw(results_testing::Encode(older));
    EXPECT_TRUE(messages_.Calls.empty());
    EXPECT_EQ(r_.LastIndex(), 6);
    // Only the header: no record to show.
    messages_.Calls.clear();
    // 22 bytes are exactly the header. Even one whole record would have given a table and the
    // milder message.
    ReadRaw(results_testing::Encode(ValidRaw()).left(22));
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{QStringLiteral("File is corrupt and cannot be opened.")});
    EXPECT_EQ(r_.LastIndex(), -1);
}

TEST_F(ResultsFile, LeafRangesOfAComparisonAreAccepted) {
    RawFile f = ValidRaw();
    for (RawRecord& rec : f.Records) {
        // Finds the records without children: B, C, D and F. The first child given to them lies
        // far past the table's end, but a range with its last child below its first is empty, so
        // the reader must not check it against the number of records.
        if (rec.LastChild < rec.FirstChild) {
            rec.FirstChild = 2147418112;
            rec.LastChild = 0;
        }
    }
    ReadRaw(results_testing::Encode(f));
    EXPECT_TRUE(messages_.Calls.empty());
    EXPECT_EQ(r_.LastIndex(), 6);
}

// Limits the size of files this process writes, so that a write fails part way.
class FileSizeLimit {
public:
    // Works on the whole process, so it should live no longer than the one write it is meant for.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with an error the code can report, so this has to come before the
        // limit is lowered.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit goes down. The hard one is kept, as a process without privileges
        // couldn't raise it again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the signal's handling second, so the low limit is never in
    // force with the default action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(ResultsFile, FailedSaveKeepsTheOldFile) {
    BuildResult(r_, kTree);
    const QString target = Path("keep.QMF");
    ASSERT_EQ(WriteResultsFile(testing_support::TestServices().With(messages_), r_, target),
              Outcome::Done);
    const QByteArray old = results_testing::ReadBytes(target);

    std::vector<Dir> big = {{1, ""}};
    // Each record takes at least 34 bytes, so 2000 of them make well over 60000 and the limit of
    // 4096 is met part way through the save.
    for (int i = 0; i < 2000; ++i)
        big.push_back({2, "directory " + std::to_string(i), i, 4096.0L * i});
    BuildResult(r_, big);
    {
        // The limit ends with this block, before the checks below.
        FileSizeLimit limit(4096);
        EXPECT_EQ(WriteResultsFile(testing_support::TestServices().With(messages_), r_, target),
                  Outcome::Failed);
    }
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{"An error occurred while attempting to create " + target +
                                   ". File too large."});
    EXPECT_EQ(messages_.Calls[0].Kind, MsgKind::Error);
    EXPECT_EQ(results_testing::ReadBytes(target), old);
    // The failed save must leave no second file beside the old one.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"keep.QMF"});
}

TEST_F(ResultsFile, UncreatableFileShowsTheCreateError) {
    results_testing::WriteBytes(Path("plain"), "x");
    // The path leads through a plain file, so the system refuses to create anything there, and its
    // reason becomes the end of the message.
    const QString target = Path("plain/sub.QMF");  // a file used as a directory
    BuildResult(r_, kTree);
    EXPECT_EQ(WriteResultsFile(testing_support::TestServices().With(messages_), r_, target),
              Outcome::Failed);
    EXPECT_EQ(messages_.Texts(),
              std::vector<QString>{"An error occurred while attempting to create " + target +
                                   ". Not a directory."});
    // The file in the way must keep its content after the failed save.
    EXPECT_EQ(results_testing::ReadBytes(Path("plain")), "x");
}

}  // namespace
