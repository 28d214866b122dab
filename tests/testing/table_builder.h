#pragma once
// The one way tests build a directory table by hand: directories in breadth-first order by
// parent, as a walk stores them, and the two other ways tests write a tree down (depth
// first by level, nested) turned into that order.

#include <cstdint>
#include <string>
#include <vector>

#include "tally/dir_table.h"

namespace testing_support {

struct TableDir {
    int Parent;  // index of the parent in the list; -1 for the start directory
    std::string Name;
    std::int32_t OwnFiles = 0;
    long double OwnSize = 0;
};

struct TableHeader {
    std::string Path = "/data/";  // ResultPath
    double Time = 738000.25;      // ResultTime
    long double FreeSpace = 1e9L;
};

// Fills r with the directories, which must come breadth first (the children of one parent
// next to each other, after it), and the header: levels, Parent, child ranges (a directory
// without subdirectories gets the empty range at the next free place, as the walk gives
// it), totals equal to the own values, Listed 0, GraphMax = GraphMin = 0, MaxLevel.
// Nothing is rolled up.
void BuildTable(tally::DirectoryResult& r, const std::vector<TableDir>& breadthFirst,
                const TableHeader& header = {});

// Sets r's listing filter: rows from listThreshold up, in compare mode or not.
void SetFilter(tally::DirectoryResult& r, tally::SizeValue listThreshold, bool compareMode = false);

// A tree written depth first: each directory with its level (1 the start directory).
struct LevelDir {
    int Level;
    std::string Name;
    std::int32_t OwnFiles = 0;
    long double OwnSize = 0;
};
std::vector<TableDir> FromDepthFirst(const std::vector<LevelDir>& depthFirst);

// A tree written as nested directories; the root's name is dropped (its path is ResultPath).
struct TreeDir {
    std::string Name;
    std::int32_t OwnFiles = 0;
    long double OwnSize = 0;
    std::vector<TreeDir> Children;
};
std::vector<TableDir> FromTree(const TreeDir& root);

}  // namespace testing_support
