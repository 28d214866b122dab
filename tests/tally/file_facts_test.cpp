// The facts a walk finds out about the files when asked: the largest files, the totals per
// owner and the age of the data, on trees whose answers are known.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "../testing/fixture_files.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "tally/facts_collector.h"
#include "tally/tree_walk.h"

using tally::FactsAsked;
using tally::FileCount;
using tally::LargeFile;
using tally::SizeValue;
using testing_support::MakeDir;
using testing_support::MakeFile;
using testing_support::WriteFile;

namespace tally {
// How the failures show them.
void PrintTo(const LargeFile& f, std::ostream* os) {
    *os << f.Bytes << " " << f.Path;
}
void PrintTo(const FileCount& c, std::ostream* os) {
    *os << c.Files << " files, " << c.Bytes << " bytes";
}
void PrintTo(const OwnerTotal& o, std::ostream* os) {
    *os << o.Uid << " (" << o.Name << ") ";
    PrintTo(o.Count, os);
}
}  // namespace tally

namespace {

constexpr std::int64_t kDay = 86400;

class FileFactsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

    std::string Path(const std::string& rel = {}) const {
        return tmp_.path().toStdString() + (rel.empty() ? "" : "/" + rel);
    }
    // A file of size bytes last modified daysAgo days before now.
    void File(const std::string& rel, std::int64_t size, double daysAgo) {
        MakeFile(Path(rel), size);
        Age(rel, daysAgo);
    }
    void Age(const std::string& rel, double daysAgo) {
        const timespec times[2] = {{0, UTIME_OMIT},
                                   {std::time(nullptr) - static_cast<time_t>(daysAgo * kDay), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Path(rel).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    void Walk(tally::Counting counting, FactsAsked asked, int threads,
              std::optional<tally::SortKey> sort = std::nullopt) {
        ASSERT_EQ(tally::RunTotalling(messages_, probe_, r_, Path(), counting, sort, progress_,
                                      threads, nullptr, nullptr, asked),
                  tally::Outcome::Done);
    }
    const tally::FileFacts& Facts() const { return r_.Header().Facts; }
    // The record of a directory by its name below the root.
    const tally::TDirRecord& Child(std::string_view name) const {
        const tally::TDirRecord& root = r_.Record(0);
        for (std::int32_t c = root.FirstChild; c <= root.LastChild; ++c)
            if (r_.Record(c).Name.View() == name) return r_.Record(c);
        ADD_FAILURE() << "no directory " << name;
        return root;
    }

    QTemporaryDir tmp_;
    tally::DirectoryResult r_;
    testing_support::RecordingProgress progress_;
    testing_support::ScriptedMessages messages_;
    platform::ProbeSession probe_;
};

// A tree of known answers: sizes, ties of size, ages in every span, and a symbolic link.
class KnownTree : public FileFactsTest {
protected:
    void SetUp() override {
        FileFactsTest::SetUp();
        for (const char* d : {"docs", "docs/old", "media", "empty"}) MakeDir(Path(d));
        File("top", 100, 0.1);              // a day
        File("docs/b-report", 5000, 3);     // a week
        File("docs/a-report", 5000, 20);    // 30 days; ties b-report, comes first by path
        File("docs/old/notes", 9000, 200);  // 365 days
        File("docs/old/ancient", 1, 2000);  // older
        File("media/film", 100000, 0.5);    // a day
        File("media/film2", 4097, 40);      // 365 days
        ASSERT_EQ(::symlink("film", Path("media/link").c_str()), 0);  // 4 bytes, a day
        Age("media/link", 0.2);
        Age("docs/old", 1);  // a directory's own time is not a file's
    }
};

}  // namespace

TEST_F(KnownTree, LargestFilesAreAsCountedAndTiesGoByPath) {
    const struct {
        long double cluster;
        std::vector<LargeFile> largest;
    } cases[] = {
        {0,
         {{100000, "media/film"},
          {9000, "docs/old/notes"},
          {5000, "docs/a-report"},
          {5000, "docs/b-report"}}},
        // Rounded up to 4096: film2 ties with the reports and comes first of the three
        // by path after them ("docs/..." < "media/...").
        {4096,
         {{102400, "media/film"},
          {12288, "docs/old/notes"},
          {8192, "docs/a-report"},
          {8192, "docs/b-report"}}},
    };
    for (const auto& c : cases) {
        for (const int threads : {0, 4}) {
            Walk({SizeValue::Narrow(c.cluster)}, {4, false, false}, threads);
            EXPECT_EQ(Facts().Largest, c.largest) << "cluster " << double(c.cluster);
            EXPECT_TRUE(Facts().Owners.empty());
        }
    }
    Walk({}, {20, false, false}, 0);
    ASSERT_EQ(Facts().Largest.size(), 8u);  // every file, the link among them
    EXPECT_EQ(Facts().Largest[5], (LargeFile{100, "top"}));
    EXPECT_EQ(Facts().Largest[6], (LargeFile{4, "media/link"}));
    EXPECT_EQ(Facts().Largest[7], (LargeFile{1, "docs/old/ancient"}));
}

TEST_F(KnownTree, AgesAreSpansOfTheLastModificationAndEachDirectoryKnowsItsNewestFile) {
    for (const int threads : {0, 4}) {
        Walk({}, {0, false, true}, threads, tally::SortKey::Size);
        const std::array<FileCount, tally::kAgeSpans> spans = {
            FileCount{3, 100 + 100000 + 4}, FileCount{1, 5000}, FileCount{1, 5000},
            FileCount{2, 9000 + 4097}, FileCount{1, 1}};
        EXPECT_EQ(Facts().Ages, spans);
        EXPECT_NEAR(Facts().AgesFrom, std::time(nullptr), 60);
        EXPECT_TRUE(Facts().Largest.empty());
        // The newest file at or below each directory, however the table was sorted.
        const std::int64_t now = Facts().AgesFrom;
        EXPECT_NEAR(r_.Record(0).NewestFile, now - 0.1 * kDay, 5);
        EXPECT_NEAR(Child("docs").NewestFile, now - 3 * kDay, 5);
        EXPECT_NEAR(Child("media").NewestFile, now - 0.2 * kDay, 5);  // the link's own time
        EXPECT_EQ(Child("empty").NewestFile, 0u);
    }
}

TEST_F(KnownTree, OwnersTotalTheirFilesLargestFirst) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files to other users needs root";
    ASSERT_EQ(::lchown(Path("media/film").c_str(), 4242, 0), 0);  // no such user here
    ASSERT_EQ(::lchown(Path("docs/old/notes").c_str(), 4243, 0), 0);
    ASSERT_EQ(::lchown(Path("docs/old/ancient").c_str(), 4243, 0), 0);
    for (const int threads : {0, 4}) {
        Walk({SizeValue::Narrow(4096)}, {0, true, false}, threads);
        ASSERT_EQ(Facts().Owners.size(), 3u);
        EXPECT_EQ(Facts().Owners[0], (tally::OwnerTotal{4242, "", {1, 102400}}));
        EXPECT_EQ(tally::OwnerText(Facts().Owners[0]), "4242");
        EXPECT_EQ(Facts().Owners[1],
                  (tally::OwnerTotal{0, "root", {5, 4096 + 8192 + 8192 + 8192 + 4096}}));
        EXPECT_EQ(Facts().Owners[2], (tally::OwnerTotal{4243, "", {2, 12288 + 4096}}));
    }
}

TEST_F(FileFactsTest, NothingAskedFindsNothing) {
    File("a", 10, 1);
    Walk({}, {}, 0);
    EXPECT_EQ(Facts(), tally::FileFacts{});
    EXPECT_EQ(r_.Record(0).NewestFile, 0u);
}

// Space on disk counts a file of several links once, at its first link in table order: the
// largest files name it there, and its owner holds its blocks once.
TEST_F(FileFactsTest, SpaceOnDiskCountsAFileOfSeveralLinksOnce) {
    for (const char* d : {"a", "b"}) MakeDir(Path(d));
    WriteFile(Path("a/big"), 1 << 20);
    ASSERT_EQ(::link(Path("a/big").c_str(), Path("b/big-link").c_str()), 0);
    ASSERT_EQ(::link(Path("a/big").c_str(), Path("a/big-link").c_str()), 0);
    WriteFile(Path("b/small"), 5000);
    struct stat big {};
    struct stat small {};
    ASSERT_EQ(::stat(Path("a/big").c_str(), &big), 0);
    ASSERT_EQ(::stat(Path("b/small").c_str(), &small), 0);
    const std::int64_t bigBytes = big.st_blocks * 512;
    const std::int64_t smallBytes = small.st_blocks * 512;
    for (const int threads : {0, 4}) {
        Walk({{}, true}, {5, true, true}, threads);
        ASSERT_EQ(Facts().Largest.size(), 2u);
        EXPECT_EQ(Facts().Largest[0].Bytes, bigBytes);
        const std::set<std::string> links = {"a/big", "a/big-link", "b/big-link"};
        EXPECT_TRUE(links.contains(Facts().Largest[0].Path)) << Facts().Largest[0].Path;
        EXPECT_EQ(Facts().Largest[1], (LargeFile{smallBytes, "b/small"}));
        ASSERT_EQ(Facts().Owners.size(), 1u);
        EXPECT_EQ(Facts().Owners[0].Count, (FileCount{4, bigBytes + smallBytes}));
        EXPECT_EQ(Facts().Ages[0], (FileCount{4, bigBytes + smallBytes}));
    }
}

// Many files of few sizes, a directory large enough for its files to be asked about by
// several threads, and a table held short ahead of the walk: every way of walking finds the
// same facts.
TEST_F(FileFactsTest, ThreadedAndSingleWalksFindTheSame) {
    const auto numbered = [](std::string text, int n) { return text.append(std::to_string(n)); };
    for (int d = 0; d < 40; ++d) {
        const std::string dir = numbered("d", d);
        MakeDir(Path(dir));
        for (int f = 0; f < 30; ++f) MakeFile(Path(numbered(dir + "/f", f)), (d * f) % 7);
    }
    MakeDir(Path("wide"));
    for (int f = 0; f < 3000; ++f) MakeFile(Path(numbered("wide/w", f)), f % 11);
    const FactsAsked asked{50, true, true};
    Walk({SizeValue::Narrow(0)}, asked, 0);
    const tally::FileFacts single = Facts();
    ASSERT_EQ(single.Largest.size(), 50u);
    EXPECT_EQ(single.Largest.front(), (LargeFile{10, "wide/w10"}));
    EXPECT_EQ(single.Owners.at(0).Count.Files, 40 * 30 + 3000);
    // The same but for the time the ages are counted from, which a slow walk may pass.
    const auto sameFacts = [&single](tally::FileFacts facts) {
        facts.AgesFrom = single.AgesFrom;
        return facts == single;
    };
    for (const int threads : {2, 8}) {
        Walk({SizeValue::Narrow(0)}, asked, threads);
        EXPECT_TRUE(sameFacts(Facts())) << threads << " threads";
    }
    r_.FreeDirRecords();
    ASSERT_EQ(tally::ScanTree(messages_, probe_, r_, Path(), {}, progress_, 4, nullptr, 3, asked),
              tally::Outcome::Done);
    EXPECT_TRUE(sameFacts(Facts()));
}
