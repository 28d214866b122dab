#include "tally/dir_table.h"

#include <gtest/gtest.h>

using tally::DirectoryResult;

TEST(DirTable, GrowsByBlocksThatNeverMove) {
    DirectoryResult r;
    EXPECT_EQ(r.LastIndex(), -1);
    tally::TDirRecord* first = r.GetDirRecord(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(r.LastIndex(), 0);
    for (int i = 1; i <= 255; ++i) ASSERT_NE(r.GetDirRecord(i), nullptr);
    tally::TDirRecord* last = &r.EditRecord(255);
    tally::TDirRecord* next = r.GetDirRecord(256);  // allocates block 1
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(r.LastIndex(), 256);
    EXPECT_EQ(&r.Record(0), first);  // earlier records did not move
    EXPECT_EQ(&r.Record(255), last);
    EXPECT_EQ(last - first, 255);
}

TEST(DirTable, AppendsOnlyTheNextIndex) {
    DirectoryResult r;
    EXPECT_EQ(r.GetDirRecord(5), nullptr);  // an empty table makes no records 0-5
    EXPECT_TRUE(r.Empty());
    ASSERT_NE(r.GetDirRecord(0), nullptr);
    ASSERT_NE(r.GetDirRecord(1), nullptr);
    for (const std::int32_t index : {0, 1, 3, -1}) {
        EXPECT_EQ(r.GetDirRecord(index), nullptr) << index;  // neither again nor beyond
    }
    EXPECT_EQ(r.LastIndex(), 1);
}

TEST(DirTable, FreeAndReuse) {
    DirectoryResult r;
    r.FreeDirRecords();  // empty: nothing happens
    EXPECT_EQ(r.LastIndex(), -1);
    for (int i = 0; i < 600; ++i) r.SetName(*r.GetDirRecord(i), "name");
    r.FreeDirRecords();
    EXPECT_EQ(r.LastIndex(), -1);
    ASSERT_NE(r.GetDirRecord(0), nullptr);
    EXPECT_EQ(r.LastIndex(), 0);
}

TEST(DirTable, StopsAtItsCapacity) {
    // The table grows past the 2,048,256 records its index once had room for.
    DirectoryResult big;
    for (std::int32_t i = 0; i < 2100000; ++i) ASSERT_NE(big.GetDirRecord(i), nullptr);
    EXPECT_FALSE(big.Full());
    // A table of smaller capacity (the largest is the results file's 2^31 - 1) stops there.
    DirectoryResult r(1000);
    for (std::int32_t i = 0; i < 1000; ++i) ASSERT_NE(r.GetDirRecord(i), nullptr);
    EXPECT_TRUE(r.Full());
    EXPECT_EQ(r.GetDirRecord(1000), nullptr);
    EXPECT_EQ(r.LastIndex(), 999);
}

TEST(DirTable, NamesKeepUpTo255Bytes) {
    DirectoryResult r;
    tally::TDirRecord& a = *r.GetDirRecord(0);
    tally::TDirRecord& b = *r.GetDirRecord(1);
    const std::string longName(300, 'x');
    r.SetName(a, longName);
    r.SetName(b, "");
    EXPECT_EQ(a.Name.View(), longName.substr(0, 255));
    EXPECT_TRUE(b.Name.View().empty());
    // Many names: earlier ones stay where they are.
    const unsigned char* at = a.Name.Stored;
    for (int i = 2; i < 2000; ++i) r.SetName(*r.GetDirRecord(i), std::string(200, 'y'));
    EXPECT_EQ(a.Name.Stored, at);
    EXPECT_EQ(a.Name.View(), longName.substr(0, 255));
}
