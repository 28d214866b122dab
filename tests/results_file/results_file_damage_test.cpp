// Random truncations and byte flips of a valid file: the reader must refuse or repair
// every copy without reading outside the table, and what it accepts must be a tree that
// the row walk, the sort, the writer and the comparison handle.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "result_fixture.h"
#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "tally/row_walk.h"
#include "tally/sort_dirs.h"

namespace {

using results_testing::Dir;

std::vector<Dir> RandomTree(std::mt19937& rng, int count) {
    const char* names[] = {"bin", "BIN", "Docs", "docs", "a", "b", "c", "src", "tmp", "x y"};
    std::vector<Dir> tree = {{1, "", 1, 4096}};
    int level = 1;
    for (int i = 1; i < count; ++i) {
        level = 2 + static_cast<int>(rng() % static_cast<unsigned>(level));  // 2..level+1
        tree.push_back({level, names[rng() % 10], static_cast<std::int32_t>(rng() % 9) - 2,
                        static_cast<long double>(rng() % 100000) - 20000});
    }
    return tree;
}

bool Known(const QString& text) {
    static const QStringList fixed = {
        "File is not a Quillmere saved file.",
        "File is not a Quillmere saved file",
        "Cannot open Windows 95 versions with Windows 3.1 program",
        "This file was saved with a later version of the Quillmere program. Please upgrade to "
        "open this file.",
        "This file version is no longer supported.",
        "File is corrupt and cannot be opened.",
    };
    return fixed.contains(text) ||
           (text.startsWith("File may be corrupt, ") && text.endsWith(" directories read."));
}

TEST(ResultsFileDamage, EveryDamagedCopyIsRefusedOrRepaired) {
    QTemporaryDir dir;
    testing_support::ScriptedMessages messages;
    std::mt19937 rng(20240611);
    tally::DirectoryResult r;
    tally::DirectoryResult compared;
    results_testing::BuildResult(r, RandomTree(rng, 60));
    const QString good = dir.filePath("good.QMF");
    const QString bad = dir.filePath("bad.QMF");
    const QString again = dir.filePath("again.QMF");
    ASSERT_EQ(
        results_file::WriteResultsFile(testing_support::TestServices().With(messages), r, good),
        tally::Outcome::Done);
    const QByteArray valid = results_testing::ReadBytes(good);
    int accepted = 0;

    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        QByteArray bytes = valid;
        const unsigned kind = rng() % 3;  // 0 cut, 1 flips, 2 both
        if (kind != 1) bytes.truncate(static_cast<qsizetype>(rng() % valid.size()));
        if (kind != 0) {
            for (unsigned k = 1 + rng() % 4; k > 0 && !bytes.isEmpty(); --k) {
                bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
            }
        }
        results_testing::WriteBytes(bad, bytes);
        messages.Calls.clear();
        const tally::Outcome read =
            results_file::ReadResultsFile(testing_support::TestServices().With(messages), r, bad);
        for (const QString& text : messages.Texts()) ASSERT_TRUE(Known(text)) << text.toStdString();
        // Nothing read is a failure, and only that.
        ASSERT_EQ(read, r.Empty() ? tally::Outcome::Failed : tally::Outcome::Done);
        if (r.Empty()) continue;
        ++accepted;

        // Without a filter every record is one row, met once.
        std::int32_t rows = 0;
        tally::ForEachListedRow(r, [&](const tally::TDirRecord&) { ++rows; });
        ASSERT_EQ(rows, r.LastIndex() + 1);
        tally::SortDirs(r, tally::SortKey::Size);
        if (accepted % 4 != 0) continue;  // a quarter of them go on to be saved and compared

        // What was accepted is saved as a file that reads back whole and saves the same.
        messages.Calls.clear();
        ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages), r,
                                                 again),
                  tally::Outcome::Done);
        const QByteArray saved = results_testing::ReadBytes(again);
        ASSERT_EQ(
            results_file::ReadResultsFile(testing_support::TestServices().With(messages), r, again),
            tally::Outcome::Done);
        ASSERT_TRUE(messages.Calls.empty());
        ASSERT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages), r,
                                                 again),
                  tally::Outcome::Done);
        ASSERT_EQ(results_testing::ReadBytes(again), saved);

        results_file::CompareRequest request;
        request.FromCommandLine = true;
        request.File1 = good;
        request.File2 = again;
        ASSERT_EQ(results_file::RunComparison(compared, request, {},
                                              testing_support::TestServices().With(messages)),
                  tally::Outcome::Done);
        ASSERT_TRUE(messages.Calls.empty());
    }
    // The loop must have seen both outcomes.
    EXPECT_GT(accepted, 100);
    EXPECT_LT(accepted, 3000);
}

}  // namespace
