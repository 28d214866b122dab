// Exports that the real ncdu and gdu make of the hostile fixture tree, read as results
// files: record by record (ncdu) or directory by directory (gdu, which orders siblings its
// own way) the table that the walk of the same tree makes with the same cluster size,
// plain or gzip-compressed; and two exports compared as two walks compared.

#include <ftw.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

#include "../testing/export_tools.h"
#include "../testing/hostile_tree.h"
#include "../testing/permission_override.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "platform/clock.h"
#include "result_fixture.h"
#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "tally/tree_walk.h"

namespace {

using tally::DirectoryResult;
using tally::Outcome;
using tally::SizeValue;
using testing_support::ExportTool;
using Lines = std::vector<std::string>;
using results_testing::RecordLines;

// Rounded up to clusters of 0 and 4096 bytes, and the space on disk.
const tally::Counting kCountings[] = {{}, {SizeValue::Narrow(4096)}, {{}, true}};

std::string NameOf(const tally::Counting& counting) {
    return counting.SpaceOnDisk ? "space on disk"
                                : "cluster " + std::to_string(double(counting.Cluster.Widen()));
}

// What the directories of the tree at root that a user finds take themselves (st_blocks x
// 512).
std::int64_t DirectoryBlocks(const std::string& root) {
    const testing_support::WithoutPermissionOverride asUser;
    static std::int64_t sum = 0;
    sum = 0;
    const auto add = [](const char*, const struct stat* st, int type, FTW*) {
        if (type == FTW_D || type == FTW_DNR || type == FTW_DP) sum += st->st_blocks * 512;
        return 0;
    };
    EXPECT_EQ(::nftw(root.c_str(), add, 16, FTW_PHYS | FTW_MOUNT), 0);
    return sum;
}

// Each directory's own files and size by its path below the start directory, with the
// names made valid UTF-8 as gdu writes them.
std::map<std::string, std::string> DirectoriesByPath(const DirectoryResult& r) {
    std::vector<std::string> paths(static_cast<std::size_t>(r.LastIndex() + 1));
    std::map<std::string, std::string> dirs;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        for (std::int32_t j = rec.FirstChild; j <= rec.LastChild; ++j) {
            const QByteArray name = QByteArray::fromStdString(std::string(r.Record(j).Name.View()));
            paths[j] = paths[i] + "/" + QString::fromUtf8(name).toUtf8().toStdString();
        }
        dirs[paths[i]] = std::to_string(rec.OwnFiles) + " files, " +
                         std::to_string(static_cast<long long>(rec.OwnSize.Widen()));
    }
    return dirs;
}

class ExportReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString File(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    // The walk of the tree as it stands, unsorted (the table in the order of the walk).
    void Walk(DirectoryResult& r, tally::Counting counting) {
        const testing_support::WithoutPermissionOverride asUser;
        testing_support::RecordingProgress progress;
        ASSERT_EQ(tally::RunTotalling(messages_, probe_, r, tree_.Root(), counting, std::nullopt,
                                      progress),
                  Outcome::Done);
    }
    void Walk(DirectoryResult& r, long double cluster) {
        Walk(r, tally::Counting{SizeValue::Narrow(cluster)});
    }
    void Read(DirectoryResult& r, const QString& file, tally::Counting counting) {
        ASSERT_EQ(results_file::ReadResultsFile(testing_support::TestServices().With(messages_), r,
                                                file, counting),
                  Outcome::Done)
            << file.toStdString();
    }

    QTemporaryDir dir_;
    testing_support::HostileTree tree_{dir_.filePath("tree").toStdString()};
    testing_support::ScriptedMessages messages_;
    platform::ProbeSession probe_;
};

TEST_F(ExportReader, NcduExportsGiveTheTableOfTheWalkRecordByRecord) {
    const double before = platform::NowDateTime();
    const QString plain = File("nightly.json");
    testing_support::MakeExport(ExportTool::Ncdu, tree_.Root(), plain);
    testing_support::Gzip(plain);
    const double after = platform::NowDateTime();
    for (const tally::Counting& counting : kCountings) {
        SCOPED_TRACE(NameOf(counting));
        DirectoryResult walked, read;
        Walk(walked, counting);
        ASSERT_GT(walked.LastIndex(), 50);
        for (const QString& file : {plain, plain + ".gz"}) {
            Read(read, file, counting);
            EXPECT_EQ(RecordLines(read), RecordLines(walked)) << file.toStdString();
            EXPECT_EQ(read.Header().FreeSpace, tally::kSizeMinusOne);
            // The export's time is whole seconds, so up to one before the run began.
            EXPECT_GE(read.Header().ResultTime, before - 1.0 / 86400);
            EXPECT_LE(read.Header().ResultTime, after);
        }
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(ExportReader, GduExportsGiveTheDirectoriesOfTheWalkOneByOne) {
    const QString file = File("gdu-export");
    testing_support::MakeExport(ExportTool::Gdu, tree_.Root(), file);
    for (const tally::Counting& counting : kCountings) {
        SCOPED_TRACE(NameOf(counting));
        DirectoryResult walked, read;
        Walk(walked, counting);
        Read(read, file, counting);
        EXPECT_EQ(read.Header().ResultPath, walked.Header().ResultPath);
        if (!counting.SpaceOnDisk) {
            EXPECT_EQ(DirectoriesByPath(read), DirectoriesByPath(walked));
            continue;
        }
        // gdu writes no space of directories, and counts a linked file at the link it
        // met first, which it leaves unmarked: the files' space of the walk, once each.
        EXPECT_EQ(read.Record(0).TotalFiles, walked.Record(0).TotalFiles);
        EXPECT_EQ(read.Record(0).TotalSize.Widen(),
                  walked.Record(0).TotalSize.Widen() - DirectoryBlocks(tree_.Root()));
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(ExportReader, TwoExportsComparedGiveTheComparisonOfTwoWalks) {
    const auto save = [this](const char* name, long double cluster) {
        DirectoryResult walked;
        Walk(walked, cluster);
        EXPECT_EQ(results_file::WriteResultsFile(testing_support::TestServices().With(messages_),
                                                 walked, File(name)),
                  Outcome::Done);
    };
    testing_support::MakeExport(ExportTool::Ncdu, tree_.Root(), File("old.json"));
    save("old-0.qmf", 0);
    save("old-4096.qmf", 4096);
    tree_.Change();
    testing_support::MakeExport(ExportTool::Ncdu, tree_.Root(), File("new.json"));
    testing_support::Gzip(File("new.json"));
    save("new-0.qmf", 0);
    save("new-4096.qmf", 4096);

    const auto compare = [this](const QString& earlier, const QString& later, const char* cluster) {
        results_file::CompareRequest request;
        request.FromCommandLine = true;
        request.File1 = earlier;
        request.File2 = later;
        request.IncludeUnchanged = true;
        request.ClusterText = QLatin1String(cluster);
        DirectoryResult r;
        EXPECT_EQ(results_file::RunComparison(r, request, {},
                                              testing_support::TestServices().With(messages_)),
                  Outcome::Done);
        EXPECT_TRUE(r.Filter().CompareMode);
        return RecordLines(r);
    };
    const Lines walks0 = compare(File("old-0.qmf"), File("new-0.qmf"), "0");
    const Lines walks4096 = compare(File("old-4096.qmf"), File("new-4096.qmf"), "4K");
    EXPECT_NE(walks0, walks4096);
    EXPECT_EQ(compare(File("old.json"), File("new.json"), "0"), walks0);
    EXPECT_EQ(compare(File("old.json"), File("new.json.gz"), "4K"), walks4096);
    EXPECT_TRUE(messages_.Calls.empty());
}

}  // namespace
