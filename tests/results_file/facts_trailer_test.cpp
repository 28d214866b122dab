// The facts about the files in a results file's trailer: laid out as the format says, read
// back with the records' newest files, refused when damaged; and what a comparison finds
// changed in them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "result_fixture.h"
#include "results_file/facts_changes.h"
#include "results_file/results_file.h"

using results_file::ReadResultsFile;
using results_file::WriteResultsFile;
using tally::Outcome;

namespace {

// root / A / B, with facts of every kind.
const std::vector<results_testing::Dir> kTree = {
    {1, "", 1, 100}, {2, "A", 1, 4096}, {2, "B", 0, 0}};

// The facts agree with each other: the two files of 4096 and 100 bytes are the owner's 2 files
// with 4196 bytes, and they appear again as the first and third pair of Ages, each pair being a
// count and its bytes.
tally::FileFacts SomeFacts() {
    tally::FileFacts facts;
    // Three files are asked for but only two are kept, so the two numbers differ in the BIGF entry
    // and swapping them would show.
    facts.Asked = {3, true, true};
    facts.Largest = {{4096, "A/big"}, {100, "x"}};
    facts.Owners = {{1000, "ann", {2, 4196}}};
    facts.Ages = {{{1, 100}, {0, 0}, {1, 4096}, {0, 0}, {0, 0}}};
    facts.AgesFrom = 0x100;
    return facts;
}

// Builds one trailer entry: four bytes of key, the value's length as four bytes with the lowest
// first, then the value. A value of 88 bytes gets the length 58 00 00 00. The key must have at
// least four characters; its terminating zero is not copied.
std::string Entry(const char* key, const std::string& value) {
    std::string e(key, 4);
    for (int i = 0; i < 4; ++i) e += static_cast<char>(value.size() >> (8 * i));
    return e + value;
}

// Each test starts with a table of three records that has its making, its facts and its newest
// files set, and with a folder and a message list of its own.
class FactsTrailer : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    void SetUp() override {
        results_testing::BuildResult(r_, kTree);
        r_.SetMaking({tally::Counting{}, std::vector<std::string>{}, true});
        r_.SetFacts(SomeFacts());
        // As a walk leaves them: each directory's newest at or below it; B has no file.
        r_.EditRecord(0).NewestFile = 0x300;
        // The root's value is higher than A's, as it must be when the newest file lies directly in
        // the root. Record 2 is not set, and the layout below expects it as four zero bytes.
        r_.EditRecord(1).NewestFile = 0x201;
    }

    QTemporaryDir dir_;
    tally::DirectoryResult r_;
    testing_support::ScriptedMessages messages_;
};

}  // namespace

TEST_F(FactsTrailer, EntriesAreLaidOutAfterTheMakingAndReadBackWithTheNewestFiles) {
    ASSERT_EQ(WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("f.QMF")),
              Outcome::Done);
    const results_testing::RawFile raw =
        results_testing::Decode(results_testing::ReadBytes(Path("f.QMF")));
    // The records are as without facts: an older reader reads them and skips the entries.
    results_testing::RawFile plain = results_testing::RawOf(r_);
    EXPECT_EQ(raw.Records.size(), plain.Records.size());
    // DONE is an entry without a value: four bytes of key and four of length, so 8 bytes come off
    // the end. The entries for the facts belong between the making and DONE.
    const std::string making = plain.Trailer.substr(0, plain.Trailer.size() - 8);  // no DONE
    // This has to stop the test on a mismatch: if the trailer were shorter than the making, the
    // substr in the next check would throw.
    ASSERT_EQ(raw.Trailer.substr(0, making.size()), making);
    // Numbers are stored lowest byte first, so 4196 reads 64 10. BIGF has 8 bytes of counts, then
    // for each file 8 of size, 4 of path length and the path: 8 + 17 + 13 = 38. OWNR is 4 + 4 + 8
    // + 8 + 1 + 3 = 28, AGES is 8 + 5 * 16 = 88, and NEWF has 4 bytes for each of the 3 records,
    // in record order. Both sides are turned into hex so that a failure can be read.
    EXPECT_EQ(QByteArray::fromStdString(raw.Trailer.substr(making.size())).toHex(),
              QByteArray::fromHex("42494746"
                                  "26000000"  // BIGF, 38 bytes
                                  "03000000"
                                  "02000000"  // 3 asked, 2 kept
                                  "0010000000000000"
                                  "05000000"
                                  "412f626967"  // 4096 A/big
                                  "6400000000000000"
                                  "01000000"
                                  "78"  // 100 x
                                  "4f574e52"
                                  "1c000000"  // OWNR, 28 bytes
                                  "01000000"  // one owner
                                  "e8030000"
                                  "0200000000000000"
                                  "6410000000000000"
                                  "03"
                                  "616e6e"  // ann
                                  "41474553"
                                  "58000000"  // AGES, 88 bytes, from 0x100
                                  "0001000000000000"
                                  "0100000000000000"
                                  "6400000000000000"
                                  "00000000000000000000000000000000"
                                  "0100000000000000"
                                  "0010000000000000"
                                  "00000000000000000000000000000000"
                                  "00000000000000000000000000000000"
                                  "4e455746"
                                  "0c000000"  // NEWF, 12 bytes
                                  "00030000"
                                  "01020000"
                                  "00000000"
                                  "444f4e45"
                                  "00000000")
                  .toHex());

    tally::DirectoryResult back;
    ASSERT_EQ(ReadResultsFile(testing_support::TestServices().With(messages_), back, Path("f.QMF")),
              Outcome::Done);
    EXPECT_EQ(back.Header().Facts, SomeFacts());
    // LastIndex is the index of the last record, not the count, hence the <=.
    for (std::int32_t i = 0; i <= back.LastIndex(); ++i)
        EXPECT_EQ(back.Record(i).NewestFile, r_.Record(i).NewestFile) << i;
    // A file without them knows none, whatever the table held before.
    r_.SetFacts({});
    ASSERT_EQ(
        WriteResultsFile(testing_support::TestServices().With(messages_), r_, Path("plain.QMF")),
        Outcome::Done);
    // Reads into the same table on purpose: it still holds the facts and the 0x300 from the first
    // file, so the empty values below show that reading resets them.
    ASSERT_EQ(
        ReadResultsFile(testing_support::TestServices().With(messages_), back, Path("plain.QMF")),
        Outcome::Done);
    EXPECT_EQ(back.Header().Facts, tally::FileFacts{});
    EXPECT_EQ(back.Record(0).NewestFile, 0u);
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(FactsTrailer, DamagedEntriesRefuseTheFile) {
    const std::string magic = "QMFTRAIL";
    const std::string done = Entry("DONE", "");
    // The length is given because the string holds zero bytes, at which a plain literal would end.
    // This is the number 1 in four bytes, used as a count of files or owners.
    const std::string one = std::string("\1\0\0\0", 4);
    // One file of a BIGF entry: size 5 in eight bytes, path length 1 in four, then the path.
    const std::string file = std::string("\5\0\0\0\0\0\0\0\1\0\0\0", 12) + "a";
    const std::string age = std::string(88, '\0');
    // The first row is the control: it shows that the hand-made trailer is readable, so the
    // refusals come from what the other rows alter. BIGF starts with the number asked and the
    // number kept; kept may not exceed asked, and sizes must not rise, so 5 before 6 is refused.
    // Eight bytes of ff are the size -1. An owner takes at least 21 bytes before its name, so 19
    // cut it short. NEWF must be 12 bytes for three records: 8 would fit two records, and 11 end
    // inside the third.
    const struct {
        const char* what;
        std::string entries;
        bool read;
    } cases[] = {
        {"every entry whole",
         Entry("BIGF", one + one + file) + Entry("AGES", age) +
             Entry("NEWF", std::string(4 * 3, '\0')),
         true},
        {"more files than asked", Entry("BIGF", one + std::string("\2\0\0\0", 4) + file + file),
         false},
        {"none asked", Entry("BIGF", std::string(8, '\0')), false},
        {"files out of order",
         Entry("BIGF", std::string("\2\0\0\0\2\0\0\0", 8) + file +
                           std::string("\6\0\0\0\0\0\0\0\1\0\0\0", 12) + "b"),
         false},
        {"an empty path", Entry("BIGF", one + one + std::string("\5\0\0\0\0\0\0\0\0\0\0\0", 12)),
         false},
        {"a negative size",
         Entry("BIGF", one + one + std::string(7, '\xff') + "\xff" + std::string("\1\0\0\0a", 5)),
         false},
        {"an owner cut short", Entry("OWNR", one + std::string(19, '\0')), false},
        {"ages of another length", Entry("AGES", std::string(87, '\0')), false},
        {"a key twice", Entry("AGES", age) + Entry("AGES", age), false},
        {"newest files of other records than the file's", Entry("NEWF", std::string(8, '\0')),
         false},
        {"newest files cut inside one", Entry("NEWF", std::string(11, '\0')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tally::DirectoryResult t;
        results_testing::BuildResult(t, kTree);
        results_testing::RawFile raw = results_testing::RawOf(t);
        // Replaces the whole trailer, so the entries of the case are the only ones between the
        // magic and DONE, while the records stay valid.
        raw.Trailer = magic + c.entries + done;
        results_testing::WriteBytes(Path("in.QMF"), results_testing::Encode(raw));
        messages_.Calls.clear();
        EXPECT_EQ(
            ReadResultsFile(testing_support::TestServices().With(messages_), r_, Path("in.QMF")),
            c.read ? Outcome::Done : Outcome::Failed);
        // A refused file must also leave the table empty, not with its former content. The first
        // refusal meets a full table, since the control case before it was read.
        EXPECT_EQ(r_.Empty(), !c.read);
    }
}

// The list of the largest files changed: one grew into it, one left it, one changed size
// in it, one stayed as it was; an owner grew, one came, one went.
TEST(FactsChanges, NameWhatEnteredLeftOrChanged) {
    // Three files are asked on the earlier side and four on the later, so the first three of each
    // are compared: a, b, c with a, new, b.
    tally::FileFacts earlier;
    earlier.Asked = {3, true, false};
    earlier.Largest = {{900, "a"}, {500, "b"}, {100, "c"}};
    earlier.Owners = {{0, "root", {3, 1500}}, {7, "", {1, 1}}};
    tally::FileFacts later;
    later.Asked = {4, true, false};  // only as many as the shorter list asks are compared
    later.Largest = {{900, "a"}, {800, "new"}, {600, "b"}, {50, "tail"}};
    later.Owners = {{0, "root", {4, 2300}}, {9, "bea", {1, 5}}};
    const results_file::FactsChanges changes = results_file::ChangesOf(earlier, later);
    ASSERT_TRUE(changes.LargestKnown);
    // The file a is left out because its size is the same, and tail because it is fourth in the
    // later list.
    ASSERT_EQ(changes.Largest.size(), 3u);
    EXPECT_EQ(changes.Largest[0].Path, "new");
    // No value rather than 0: the list tells only that the file was not among the largest, not
    // that it did not exist.
    EXPECT_EQ(changes.Largest[0].Earlier, std::nullopt);
    EXPECT_EQ(changes.Largest[0].Later, 800);
    EXPECT_EQ(changes.Largest[1].Path, "b");
    EXPECT_EQ(changes.Largest[1].Earlier, 500);
    EXPECT_EQ(changes.Largest[1].Later, 600);
    EXPECT_EQ(changes.Largest[2].Path, "c");
    EXPECT_EQ(changes.Largest[2].Later, std::nullopt);
    ASSERT_EQ(changes.Owners.size(), 3u);
    // Owners are ordered by growth in bytes: root +800, bea +5, and 7 with -1 last.
    EXPECT_EQ(changes.Owners[0].Uid, 0u);  // the largest growth first
    EXPECT_EQ(changes.Owners[0].Later.Bytes - changes.Owners[0].Earlier.Bytes, 800);
    EXPECT_EQ(changes.Owners[1].Name, "bea");
    EXPECT_EQ(changes.Owners[2].Uid, 7u);
    // Unlike a file, an owner who is gone gets a zero count, so that differences can be taken
    // without a check.
    EXPECT_EQ(changes.Owners[2].Later, tally::FileCount{});

    // The lists in later stay filled; what was asked decides whether a comparison is known, and
    // one side without it is enough to make it unknown.
    later.Asked = {};
    EXPECT_FALSE(results_file::ChangesOf(earlier, later).LargestKnown);
    EXPECT_FALSE(results_file::ChangesOf(earlier, later).OwnersKnown);
}
