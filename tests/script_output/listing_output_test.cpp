// The listings for scripts of a small result and a comparison: every row with its path,
// the listing filter and the marks, in each format exactly.
#include "script_output/listing_output.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../testing/table_builder.h"
#include "tally/roll_up.h"

namespace {

using script_output::ListingFormat;
using testing_support::TreeDir;

class ListingOutput : public ::testing::Test {
protected:
    // /data/ with "a, \"b\"" (holding "bad\xff") and "c" (which could not be read); the
    // table is breadth first: a, c, bad.
    void SetUp() override {
        const TreeDir bad{"bad\xff", 1, 1, {}};
        const TreeDir a{"a, \"b\"", 2, 5000, {bad}};
        testing_support::BuildTable(r_,
                                    testing_support::FromTree({"", 1, 100, {a, {"c", 0, 0, {}}}}));
        r_.EditRecord(2).Marks = tally::kMarkReadError;
        tally::RollUp(r_);
    }
    std::string Written(ListingFormat format, const script_output::ListingShape& shape = {}) {
        QBuffer buffer;
        EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
        EXPECT_TRUE(script_output::WriteListing(r_, format, units_, buffer, shape));
        return buffer.data().toStdString();
    }

    tally::DirectoryResult r_;
    view::DisplayUnits units_ = view::UnitsFromGroups(0, 0);
};

TEST_F(ListingOutput, CsvHasAHeaderAndOneQuotedRowPerDirectory) {
    EXPECT_EQ(Written(ListingFormat::Csv),
              "path,level,total_size,own_size,total_files,own_files,read_error\n"
              "/data/,1,5101,100,4,1,0\n"
              "\"/data/a, \"\"b\"\"/\",2,5001,5000,3,2,0\n"
              "\"/data/a, \"\"b\"\"/bad\xff/\",3,1,1,1,1,0\n"
              "/data/c/,2,0,0,0,0,1\n");
}

TEST_F(ListingOutput, JsonIsOneDocumentWithTheBytesOfPathsThatAreNotUtf8) {
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromStdString(Written(ListingFormat::Json)));
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(doc["path"].toString(), "/data/");
    EXPECT_FALSE(doc["comparison"].toBool());
    const QJsonArray dirs = doc["directories"].toArray();
    ASSERT_EQ(dirs.size(), 4);
    EXPECT_EQ(dirs[1]["path"].toString(), "/data/a, \"b\"/");
    EXPECT_EQ(dirs[1]["total_size"].toInteger(), 5001);
    EXPECT_EQ(dirs[1]["own_files"].toInteger(), 2);
    EXPECT_EQ(dirs[1]["level"].toInteger(), 2);
    EXPECT_FALSE(dirs[1].toObject().contains("path_base64"));
    EXPECT_EQ(QByteArray::fromBase64(dirs[2]["path_base64"].toString().toLatin1()),
              "/data/a, \"b\"/bad\xff/");
    EXPECT_TRUE(dirs[3]["read_error"].toBool());
    EXPECT_FALSE(dirs[0].toObject().contains("read_error"));
}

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
    EXPECT_EQ(Written(ListingFormat::Text, {.MaxDepth = 1, .HumanSizes = true}),
              "            Size*             Size        Files*         Files   Directory\n"
              "             5.0K              100             4             1   /data/\n"
              "             4.9K             4.9K             3             2     /data/a, \"b\"/\n"
              "                0                0             0             0 !   /data/c/\n");
    // CSV and JSON keep bytes.
    EXPECT_EQ(Written(ListingFormat::Csv, {.HumanSizes = true}), Written(ListingFormat::Csv));
}

TEST_F(ListingOutput, SizesPast2To63AreWrittenWhole) {
    for (const auto& [bytes, written] : std::vector<std::pair<long double, std::string>>{
             {0x1p64L, "18446744073709551616"},
             {-0x1p64L, "-18446744073709551616"},
             {0x1p99L, "633825300114114700748351602688"},
             {0x1p63L - 0x1p24L, "9223372036837998592"}}) {
        SCOPED_TRACE(written);
        r_.EditRecord(2).OwnSize = tally::SizeValue::Narrow(bytes);
        tally::ResetTotals(r_);
        tally::RollUp(r_);
        const std::string csv = Written(ListingFormat::Csv);
        EXPECT_NE(csv.find("/data/c/,2," + written + "," + written + ","), std::string::npos)
            << csv;
        const std::string json = Written(ListingFormat::Json);
        EXPECT_NE(json.find("\"own_size\":" + written + ","), std::string::npos) << json;
    }
}

TEST_F(ListingOutput, TheListingFilterLeavesRowsOut) {
    tally::ListingFilter filter;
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
    filter.IncludeUnchanged = true;
    r_.SetFilter(filter);
    r_.EditRecord(3).Marks = tally::kMarkNew;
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
    EXPECT_NE(text.find("Change*"), std::string::npos);
    EXPECT_NE(
        text.find("           -4,096           -4,096            -2            -2 -   /data/c/"),
        std::string::npos)
        << text;
}

}  // namespace
