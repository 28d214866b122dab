// A read told how far it has come: the bytes of the file in all, growing, for a results
// file and for an export alike.
#include "results_file/read_watch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "../testing/table_builder.h"
#include "../testing/test_services.h"
#include "results_file/results_file.h"

namespace {

TEST(ReadWatch, TheReadIsToldTheBytesReadUpToTheWholeFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tally::DirectoryResult written;
    testing_support::BuildTable(
        written, testing_support::FromTree({"", 1, 100, {{std::string(3000, 'a'), 2, 3000, {}}}}));
    const QString saved = dir.filePath("r.qmf");
    ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().Get(), written, saved),
              tally::Outcome::Done);
    const QString exported = dir.filePath("r.json");
    {
        // f must be closed before the loop reads the export: the scope's end flushes the JSON to
        // disk, so both the reader and the size check see all of it.
        QFile f(exported);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"([1,2,{"progname":"ncdu"},[{"name":"/srv"},{"name":"f","asize":10}]])");
    }
    for (const QString& file : {saved, exported}) {
        SCOPED_TRACE(file.toStdString());
        // Each count the reader reports is kept in the order it came, one list for each file.
        std::vector<std::int64_t> told;
        tally::DirectoryResult r;
        EXPECT_EQ(results_file::ReadResultsFile(testing_support::TestServices().Get(), r, file, {},
                                                [&](std::int64_t bytes) { told.push_back(bytes); }),
                  tally::Outcome::Done);
        ASSERT_FALSE(told.empty());
        // Equal neighbours pass, so the same count may be told twice; a count that goes back
        // fails.
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.back(), QFileInfo(file).size());
        // An empty table has -1 here. The export holds one directory, /srv, so its last index is
        // 0.
        EXPECT_GE(r.LastIndex(), 0);
    }
}

}  // namespace
