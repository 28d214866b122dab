// The listings for scripts of a small result and a comparison: every row with its path,
// the listing filter and the marks, in each format exactly.
#include "script_output/listing_output.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../testing/table_builder.h"
#include "platform/regional.h"
#include "script_output/listing_parts.h"
#include "tally/roll_up.h"

namespace {

using script_output::ListingFormat;
using testing_support::TreeDir;

// SetUp gives the tests of this fixture the same rolled-up table in r_. A test that changes a
// record or the filter afterwards resets the totals and rolls up again before writing, since the
// rows show the totals held in the table.
class ListingOutput : public ::testing::Test {
protected:
    // /data/ with "a, \"b\"" (holding "bad\xff") and "c" (which could not be read); the
    // table is breadth first: a, c, bad.
    void SetUp() override {
        // The numbers after a name are its own files and its own size, without what lies below. So
        // a starts with 2 files and 5000 bytes, and with bad's one file of one byte its totals
        // become 3 and 5001.
        const TreeDir bad{"bad\xff", 1, 1, {}};
        const TreeDir a{"a, \"b\"", 2, 5000, {bad}};
        // The start directory has an empty name here and appears as /data/ in the listings. Its
        // totals come to 100 + 5001 + 0 = 5101 bytes and 1 + 3 + 0 = 4 files.
        testing_support::BuildTable(r_,
                                    testing_support::FromTree({"", 1, 100, {a, {"c", 0, 0, {}}}}));
        // Record 2 is c, because the table is breadth first. The listings follow display order
        // instead, where c comes last, after bad (record 3).
        r_.EditRecord(2).Marks = tally::kMarkReadError;
        tally::RollUp(r_);
    }
    // Writes the table in r_ to memory and returns the exact bytes. The byte 0xff in a name passes
    // through unchanged, so CSV can be compared byte for byte. A failed open or write is reported
    // here, and the text so far is still returned.
    std::string Written(ListingFormat format, const script_output::ListingShape& shape = {}) {
        QBuffer buffer;
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
        EXPECT_TRUE(script_output::WriteListing(r_, format, units_, buffer, shape));
        return buffer.data().toStdString();
    }

    tally::DirectoryResult r_;
    // The separators come from the system's regional settings. The text listings below expect a
    // comma between thousands, as in 5,101.
    view::DisplayUnits units_ =
        view::UnitsFromGroups(0, 0, view::SeparatorsOf(platform::SystemRegional()));
};

// The comma and the quotes in a's name force its path into quotes, with each inner quote doubled.
// bad's path is quoted for the same reason, as it contains a's name, and its 0xff stays a raw
// byte. Paths without such characters stay bare.
TEST_F(ListingOutput, CsvHasAHeaderAndOneQuotedRowPerDirectory) {
    EXPECT_EQ(Written(ListingFormat::Csv),
              "path,level,total_size,own_size,total_files,own_files,read_error\n"
              "/data/,1,5101,100,4,1,0\n"
              "\"/data/a, \"\"b\"\"/\",2,5001,5000,3,2,0\n"
              "\"/data/a, \"\"b\"\"/bad\xff/\",3,1,1,1,1,0\n"
              "/data/c/,2,0,0,0,0,1\n");
}

TEST_F(ListingOutput, JsonIsOneDocumentWithTheBytesOfPathsThatAreNotUtf8) {
    // QJsonDocument refuses text that is not valid UTF-8, so a raw 0xff in the output would leave
    // the document null and fail the next check.
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(Written(ListingFormat::Json)));
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc["path"].toString(), "/data/");
    EXPECT_FALSE(doc["comparison"].toBool());
    const QJsonArray dirs = doc["directories"].toArray();
    ASSERT_EQ(dirs.size(), 4);
    // The array is in display order: 0 is /data/, 1 is a, 2 is bad and 3 is c. Indexes into dirs
    // are therefore not record numbers.
    EXPECT_EQ(dirs[1]["path"].toString(), "/data/a, \"b\"/");
    EXPECT_EQ(dirs[1]["total_size"].toInteger(), 5001);
    EXPECT_EQ(dirs[1]["own_files"].toInteger(), 2);
    EXPECT_EQ(dirs[1]["level"].toInteger(), 2);
    EXPECT_FALSE(dirs[1].toObject().contains("path_base64"));
    // A JSON string cannot hold bad's exact path, so path_base64 carries the bytes. The member is
    // left out where the path is valid UTF-8, as for a above.
    EXPECT_EQ(QByteArray::fromBase64(dirs[2]["path_base64"].toString().toLatin1()),
              "/data/a, \"b\"/bad\xff/");
    EXPECT_TRUE(dirs[3]["read_error"].toBool());
    // read_error is written only for a directory that has the mark; a reader must take its absence
    // as false.
    EXPECT_FALSE(dirs[0].toObject().contains("read_error"));
}

// The starred columns are totals and the plain ones a directory's own numbers. The path is
// indented two more spaces per level, and the "!" of c stands in the gap before it without moving
// the path. The 0xff of bad is shown as the four characters \xff.
TEST_F(ListingOutput, TextAlignsColumnsAndMarksWhatCouldNotBeRead) {
    EXPECT_EQ(Written(ListingFormat::Text),
              "            Size*             Size        Files*         Files   Directory\n"
              "            5,101              100             4             1   /data/\n"
              "            5,001            5,000             3             2     /data/a, \"b\"/\n"
              "                1                1             1             1       "
              "/data/a, \"b\"/bad\\xff/\n"
              "                0                0             0             0 !   /data/c/\n");
}

TEST_F(ListingOutput, MaxDepthKeepsTheUpperLevelsWithTheirTotalsWhole) {
    // MaxDepth counts levels below the start, while the level column begins at 1. MaxDepth 1
    // therefore keeps levels 1 and 2 and drops bad at level 3, yet a still shows 5001 with bad's
    // byte in it. MaxDepth 0 keeps the start alone, so zero does not mean unlimited.
    EXPECT_EQ(Written(ListingFormat::Csv, {.MaxDepth = 1}),
              "path,level,total_size,own_size,total_files,own_files,read_error\n"
              "/data/,1,5101,100,4,1,0\n"
              "\"/data/a, \"\"b\"\"/\",2,5001,5000,3,2,0\n"
              "/data/c/,2,0,0,0,0,1\n");
    EXPECT_EQ(Written(ListingFormat::Csv, {.MaxDepth = 0}),
              "path,level,total_size,own_size,total_files,own_files,read_error\n"
              "/data/,1,5101,100,4,1,0\n");
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromStdString(Written(ListingFormat::Json, {.MaxDepth = 0})));
    EXPECT_EQ(doc["directories"].toArray().size(), 1);
}

TEST_F(ListingOutput, HumanReadableTextSizesAreAsDuWritesThem) {
    // 5101 / 1024 is about 4.98 and is rounded up to 5.0K; 5001 and 5000 are both about 4.88 and
    // give 4.9K. The own size 100 is below 1024 and stays as it is. File counts are not shortened.
    EXPECT_EQ(Written(ListingFormat::Text, {.MaxDepth = 1, .HumanSizes = true}),
              "            Size*             Size        Files*         Files   Directory\n"
              "             5.0K              100             4             1   /data/\n"
              "             4.9K             4.9K             3             2     /data/a, \"b\"/\n"
              "                0                0             0             0 !   /data/c/\n");
    // CSV and JSON keep bytes.
    EXPECT_EQ(Written(ListingFormat::Csv, {.HumanSizes = true}), Written(ListingFormat::Csv));
}

TEST_F(ListingOutput, SizesPast2To63AreWrittenWhole) {
    // The powers of two lie outside the range of a 64-bit signed integer and must not be clamped
    // or written with an exponent. The last value, 2^63 - 2^24, lies just inside it and must keep
    // its low digits. All four are exact in a long double, so a differing digit comes from the
    // handling, not the input.
    for (const auto& [bytes, written] : std::vector<std::pair<long double, std::string>>{
             {0x1p64L, "18446744073709551616"},
             {-0x1p64L, "-18446744073709551616"},
             {0x1p99L, "633825300114114700748351602688"},
             {0x1p63L - 0x1p24L, "9223372036837998592"}}) {
        SCOPED_TRACE(written);
        r_.EditRecord(2).OwnSize = tally::SizeValue::Narrow(bytes);
        // r_ carries over from one pass to the next, so the totals are reset and rolled up again
        // for each size.
        tally::ResetTotals(r_);
        tally::RollUp(r_);
        const std::string csv = Written(ListingFormat::Csv);
        // c has no subdirectories, so its total equals its own size and the same number is
        // expected twice.
        EXPECT_NE(csv.find("/data/c/,2," + written + "," + written + ","), std::string::npos)
            << csv;
        // The JSON is searched as text, because QJsonDocument would read numbers this large as
        // doubles and could not show that every digit was written.
        const std::string json = Written(ListingFormat::Json);
        EXPECT_NE(json.find("\"own_size\":" + written + ","), std::string::npos) << json;
    }
}

TEST_F(ListingOutput, TheListingFilterLeavesRowsOut) {
    tally::ListingFilter filter;
    // The threshold is held against the total: /data/ stays with an own size of only 100 because
    // its total is 5101. bad with 1 byte and c with 0 are left out, but a's total of 5001 still
    // includes bad.
    filter.ListThreshold = tally::SizeValue::Narrow(1000);
    r_.SetFilter(filter);
    tally::ResetTotals(r_);
    tally::RollUp(r_);
    EXPECT_EQ(Written(ListingFormat::Csv),
              "path,level,total_size,own_size,total_files,own_files,read_error\n"
              "/data/,1,5101,100,4,1,0\n"
              "\"/data/a, \"\"b\"\"/\",2,5001,5000,3,2,0\n");
}

TEST_F(ListingOutput, AComparisonGivesChangesAndWhetherADirectoryIsNewOrGone) {
    tally::ListingFilter filter;
    filter.CompareMode = true;
    // Directories that are in both states are wanted too; /data/ and a carry neither mark and come
    // out as "both".
    filter.IncludeUnchanged = true;
    r_.SetFilter(filter);
    r_.EditRecord(3).Marks = tally::kMarkNew;
    // This assignment replaces the read error mark from SetUp, so c is now only gone. Its negative
    // size and file count are a loss, which rolls up into the start: 5101 - 4096 = 1005 bytes and
    // 4 - 2 = 2 files.
    r_.EditRecord(2).Marks = tally::kMarkGone;
    r_.EditRecord(2).OwnSize = tally::SizeValue::Narrow(-4096);
    r_.EditRecord(2).OwnFiles = -2;
    tally::ResetTotals(r_);
    tally::RollUp(r_);
    EXPECT_EQ(Written(ListingFormat::Csv),
              "path,level,total_size_change,own_size_change,total_files_change,"
              "own_files_change,state\n"
              "/data/,1,1005,100,2,1,both\n"
              "\"/data/a, \"\"b\"\"/\",2,5001,5000,3,2,both\n"
              "\"/data/a, \"\"b\"\"/bad\xff/\",3,1,1,1,1,new\n"
              "/data/c/,2,-4096,-4096,-2,-2,gone\n");
    const std::string text = Written(ListingFormat::Text);
    // The text listing changes its headings in a comparison as well, and the "-" before c's path
    // marks it as gone, in the place where "!" marks a read error.
    EXPECT_NE(text.find("Change*"), std::string::npos);
    EXPECT_NE(
        text.find("           -4,096           -4,096            -2            -2 -   /data/c/"),
        std::string::npos)
        << text;
}

}  // namespace

// The facts about the files follow the directories as far as a listing asks for them and
// the result holds them; each directory has its newest file's time beside it with the ages.
class FactsListing : public ListingOutput {
protected:
    // The base SetUp must come first, as it builds the records whose newest files are set below.
    void SetUp() override {
        ListingOutput::SetUp();
        tally::FileFacts facts;
        facts.Asked = {3, true, true};
        // Paths of files are relative to the start, which the listing puts in front: "top" becomes
        // /data/top. The third path has a byte that is not UTF-8, to test path_base64 for files
        // too.
        facts.Largest = {{5000, "a, \"b\"/big"}, {100, "top"}, {1, "a, \"b\"/bad\xff/x"}};
        // The second owner has a uid but no name. The owners together, like the five age groups,
        // add up to the start's 4 files and 5101 bytes.
        facts.Owners = {{0, "root", {3, 5100}}, {4242, "", {1, 1}}};
        facts.Ages = {{{1, 100}, {0, 0}, {0, 0}, {2, 5000}, {1, 1}}};
        facts.AgesFrom = 1800000000;
        r_.SetFacts(facts);
        // Zero means that there is no newest file. LastIndex is itself a valid record, hence the
        // <=. Only /data/ and a are then given a time, which leaves bad and c to show the empty
        // case.
        for (std::int32_t i = 0; i <= r_.LastIndex(); ++i) r_.EditRecord(i).NewestFile = 0;
        r_.EditRecord(0).NewestFile = 1799990000;
        r_.EditRecord(1).NewestFile = 1700000000;
    }
    // Builds a shape that differs from the default only in its facts: how many of the largest
    // files to list, then whether to give owners and ages.
    script_output::ListingShape Asked(tally::FactsAsked facts) const {
        script_output::ListingShape shape;
        shape.Facts = facts;
        return shape;
    }
};

TEST_F(FactsListing, CsvHasASectionForEachAfterAnEmptyLine) {
    using script_output::IsoFileTime;
    // Two of the three largest files held are asked for, so the third must not appear. Asking for
    // ages also adds the newest_file column, which is empty for bad and c but keeps its comma. The
    // owner without a name has an empty first field and is known by the uid.
    EXPECT_EQ(Written(ListingFormat::Csv, Asked({2, true, true})),
              "path,level,total_size,own_size,total_files,own_files,read_error,newest_file\n"
              "/data/,1,5101,100,4,1,0," +
                  IsoFileTime(1799990000) +
                  "\n"
                  "\"/data/a, \"\"b\"\"/\",2,5001,5000,3,2,0," +
                  IsoFileTime(1700000000) +
                  "\n"
                  "\"/data/a, \"\"b\"\"/bad\xff/\",3,1,1,1,1,0,\n"
                  "/data/c/,2,0,0,0,0,1,\n"
                  "\n"
                  "largest_file,size\n"
                  "\"/data/a, \"\"b\"\"/big\",5000\n"
                  "/data/top,100\n"
                  "\n"
                  "owner,uid,files,size\n"
                  "root,0,3,5100\n"
                  ",4242,1,1\n"
                  "\n"
                  "age,files,size\n"
                  "day,1,100\nweek,0,0\nmonth,0,0\nyear,2,5000\nolder,1,1\n");
    // Not asked, not written, though the result holds them.
    EXPECT_EQ(Written(ListingFormat::Csv), Written(ListingFormat::Csv, Asked({})));
    // The comparison above would also hold if both listings had the section, so its absence is
    // checked on its own.
    EXPECT_EQ(Written(ListingFormat::Csv).find("largest"), std::string::npos);
}

TEST_F(FactsListing, JsonHasNamedMembersBesideTheDirectories) {
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromStdString(Written(ListingFormat::Json, Asked({5, true, true}))));
    ASSERT_TRUE(doc.isObject());
    const QJsonArray largest = doc["largest_files"].toArray();
    ASSERT_EQ(largest.size(), 3);  // all the result holds
    EXPECT_EQ(largest[0]["path"].toString(), "/data/a, \"b\"/big");
    EXPECT_EQ(largest[0]["size"].toInteger(), 5000);
    EXPECT_EQ(QByteArray::fromBase64(largest[2]["path_base64"].toString().toLatin1()),
              "/data/a, \"b\"/bad\xff/x");
    const QJsonArray owners = doc["owners"].toArray();
    ASSERT_EQ(owners.size(), 2);
    EXPECT_EQ(owners[0]["user"].toString(), "root");
    // An owner without a name is null rather than an empty string; the uid still tells who it is.
    EXPECT_TRUE(owners[1]["user"].isNull());
    EXPECT_EQ(owners[1]["uid"].toInteger(), 4242);
    EXPECT_EQ(owners[0]["size"].toInteger(), 5100);
    EXPECT_EQ(doc["ages"]["year"]["files"].toInteger(), 2);
    EXPECT_EQ(doc["ages"]["older"]["size"].toInteger(), 1);
    EXPECT_FALSE(doc["ages"]["from"].toString().isEmpty());
    const QJsonArray dirs = doc["directories"].toArray();
    // A directory without a newest file has the member with null when ages are asked for. In the
    // plain listing below the member is missing altogether, so the two cases can be told apart.
    EXPECT_TRUE(dirs[2]["newest_file"].isNull());
    EXPECT_TRUE(dirs[0]["newest_file"].isString());
    const QJsonDocument plain =
        QJsonDocument::fromJson(QByteArray::fromStdString(Written(ListingFormat::Json)));
    EXPECT_FALSE(plain.object().contains("owners"));
    EXPECT_FALSE(plain["directories"][0].toObject().contains("newest_file"));
}

TEST_F(FactsListing, TextHasATitledSectionForEach) {
    const std::string text = Written(ListingFormat::Text, Asked({1, true, false}));
    EXPECT_NE(text.find("            Size*             Size        Files*         Files   "
                        "Directory\n"),
              std::string::npos);
    // Cutting from the blank line before the first title to the end makes the comparison exact:
    // one file although three are held, and no section for ages after the owners. The owner
    // without a name appears as 4242.
    const std::string facts = text.substr(text.find("\nLargest Files"));
    EXPECT_EQ(facts,
              "\nLargest Files\n"
              "             Size   File\n"
              "            5,000   /data/a, \"b\"/big\n"
              "\nOwners\n"
              "             Size         Files   User\n"
              "            5,100             3   root\n"
              "                1             1   4242\n");
}
