// The note of directories that could not be read: how many, and the first few in display
// order, which is not the table's.
#include "script_output/unreadable_note.h"

#include <gtest/gtest.h>

#include "../testing/table_builder.h"

namespace {

using testing_support::TableDir;

struct UnreadableCase {
    const char* What;
    std::vector<int> Marked;  // the records that could not be read
    std::int64_t Count;
    std::vector<std::string> First;
};

class UnreadableNote : public testing::TestWithParam<UnreadableCase> {};

// /data/ holding a (with a1, a2, a3) and b (with b1, b2, b3, b4): breadth first a, b, then
// a's three and b's four, so that display order puts b's first after a's last.
const std::vector<TableDir> kTree = {{-1, ""},  {0, "a"},  {0, "b"},  {1, "a1"}, {1, "a2"},
                                     {1, "a3"}, {2, "b1"}, {2, "b2"}, {2, "b3"}, {2, "b4"}};

TEST_P(UnreadableNote, CountsEveryOneAndNamesTheFirstFiveInDisplayOrder) {
    tally::DirectoryResult r;
    testing_support::BuildTable(r, kTree);
    for (const int i : GetParam().Marked) r.EditRecord(i).Marks = tally::kMarkReadError;
    const script_output::UnreadableDirectories found = script_output::UnreadableIn(r);
    EXPECT_EQ(found.Count, GetParam().Count);
    EXPECT_EQ(found.First, GetParam().First);
}

INSTANTIATE_TEST_SUITE_P(Tables, UnreadableNote,
                         testing::Values(UnreadableCase{"none", {}, 0, {}},
                                         UnreadableCase{"one deep", {8}, 1, {"/data/b/b3/"}},
                                         UnreadableCase{"the start", {0}, 1, {"/data/"}},
                                         UnreadableCase{
                                             "seven",
                                             {9, 8, 7, 6, 5, 4, 3},
                                             7,
                                             {"/data/a/a1/", "/data/a/a2/", "/data/a/a3/",
                                              "/data/b/b1/", "/data/b/b2/"}}),
                         [](const testing::TestParamInfo<UnreadableCase>& info) {
                             std::string name = info.param.What;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
