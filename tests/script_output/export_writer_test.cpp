// The walk written as an ncdu export: read back here it gives the walk's own table; ncdu
// and gdu read it; excludes and unreadable directories come out as the walk has them.
#include "script_output/export_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "../testing/fixture_files.h"
#include "../testing/hostile_tree.h"
#include "../testing/permission_override.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "platform/regional.h"
#include "results_file/export_reader.h"
#include "script_output/listing_output.h"
#include "tally/sort_dirs.h"
#include "tally/tree_walk.h"

namespace {

using tally::DirectoryResult;
using tally::SizeValue;

// Every record, sorted by name, as a CSV listing: paths, sizes, counts and read errors.
std::string Listing(DirectoryResult& r) {
    // Sorts the caller's table in place, which is why r is not const. Two tables built in
    // different orders then give the same text, but record indexes taken before the call no longer
    // hold.
    tally::SortDirs(r, tally::SortKey::Name);
    QBuffer buffer;
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly));
    EXPECT_TRUE(script_output::WriteListing(
        r, script_output::ListingFormat::Csv,
        view::UnitsFromGroups(0, 0, view::SeparatorsOf(platform::SystemRegional())), buffer));
    return buffer.data().toStdString();
}

// WalkAndExport fills walked_ by a walk and export_ by a separate pass over the same tree;
// ReadBack turns export_ into read_. A test then compares the two tables, so the tree must not
// change between the passes.
class ExportWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The walk of root and its export, as the same user (unreadable stays unreadable).
    void WalkAndExport(const std::string& root, const tally::ExcludeRules& excludes,
                       long double cluster, const script_output::ExportWatch& watch = {}) {
        // Lives to the end of the function, so the walk and the export are refused the same
        // directories. Had one of them kept root's rights, the tables would differ in counts and
        // read errors.
        const testing_support::WithoutPermissionOverride asUser;
        testing_support::RecordingProgress progress;
        ASSERT_EQ(
            tally::RunTotalling(messages_, probe_, walked_, root, {SizeValue::Narrow(cluster)},
                                std::nullopt, progress, tally::DefaultScanThreads(), &excludes),
            tally::Outcome::Done);
        QBuffer buffer(&export_);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        walk_ = script_output::WriteExport(root, excludes, buffer, watch);
        ASSERT_TRUE(walk_.Written);
    }
    // Needs the cluster that was given to the walk. WriteExport is not told it, so it comes into
    // the sizes only when the export is totalled here.
    void ReadBack(long double cluster) {
        read_.FreeDirRecords();
        QBuffer buffer(&export_);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        ASSERT_EQ(results_file::ReadExport(read_, buffer, {SizeValue::Narrow(cluster)}).End,
                  results_file::ExportEnd::Complete);
    }
    std::string File(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    DirectoryResult walked_, read_;
    QByteArray export_;
    script_output::ExportWalk walk_;
    testing_support::ScriptedMessages messages_;
    platform::ProbeSession probe_;
};

TEST_F(ExportWriter, ReadBackItIsTheTableOfTheWalkAndNcduAndGduReadIt) {
    const testing_support::HostileTree tree(File("tree"));
    for (const long double cluster : {0.0L, 4096.0L}) {
        SCOPED_TRACE(double(cluster));
        walked_.FreeDirRecords();
        WalkAndExport(tree.Root(), {}, cluster);
        ReadBack(cluster);
        // Two empty tables would compare equal, so the tree must have given a good number of
        // records first.
        ASSERT_GT(walked_.LastIndex(), 50);
        EXPECT_EQ(Listing(read_), Listing(walked_));
    }
    EXPECT_EQ(walk_.Unreadable.Count, script_output::UnreadableIn(walked_).Count);
    // The metadata's time, beside ncdu's timestamp, is the same moment with its offset.
    const qsizetype open = export_.indexOf('{');
    // The metadata is the first object and holds no nested one, so the first closing brace ends
    // it. With braces at 5 and 80 the length is 80 + 1 - 5 = 76, which takes in both.
    const QJsonObject meta =
        QJsonDocument::fromJson(export_.mid(open, export_.indexOf('}') + 1 - open)).object();
    const QString time = meta["time"].toString();
    // Asks for a numeric offset such as +02:00; a time ending in Z or with no zone would not
    // match.
    EXPECT_TRUE(QRegularExpression("[+-]\\d\\d:\\d\\d$").match(time).hasMatch())
        << time.toStdString();
    EXPECT_EQ(QDateTime::fromString(time, Qt::ISODate).toSecsSinceEpoch(),
              meta["timestamp"].toInteger());
    const QString file = dir_.filePath("export.json");
    {
        // The block closes the file, and so flushes it, before another process opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(export_);
    }
    // Both tools must be installed. The options keep them off the terminal: ncdu writes the export
    // out again to standard output, and gdu prints its listing without interaction or progress.
    for (const QStringList& tool :
         {QStringList{"ncdu", "-f", file, "-o", "-"}, QStringList{"gdu", "-f", file, "-n", "-p"}}) {
        QProcess process;
        process.start(tool[0], tool.mid(1));
        ASSERT_TRUE(process.waitForFinished(30000)) << tool[0].toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_FALSE(process.readAllStandardOutput().isEmpty()) << tool[0].toStdString();
    }
    EXPECT_TRUE(messages_.Calls.empty());
}

TEST_F(ExportWriter, ExcludedDirectoriesAreNotEnteredAndExcludedFilesNotCounted) {
    using testing_support::MakeDir;
    using testing_support::MakeFile;
    const std::string root = File("srv");
    for (const char* d : {"", "/.snapshot", "/.snapshot/hourly", "/a", "/a/b", "/a/b/c", "/b"})
        MakeDir(root + d);
    // The excluded files are far larger than the 110 bytes that are kept, so one counted by
    // mistake stands out in the totals.
    MakeFile(root + "/.snapshot/hourly/big", 90000);
    MakeFile(root + "/a/b/c/deep", 5000);
    MakeFile(root + "/a/keep", 100);
    MakeFile(root + "/a/run.log", 70000);
    MakeFile(root + "/b/run.log", 70000);
    MakeFile(root + "/b/b", 10);
    tally::ExcludeRules excludes;
    // The first two match by name at any depth. The last is tied to the root: it drops /a/b but
    // leaves the directory /b and the file /b/b, whose 10 bytes are still expected below.
    for (const char* pattern : {".snapshot", "*.log", "/a/b/"}) excludes.Add(pattern);
    // The directories entered, each with what had been written before it.
    std::map<std::string, script_output::ExportCounts> entered;
    script_output::ExportCounts last;
    WalkAndExport(root, excludes, 0,
                  [&](const script_output::ExportCounts& counts, std::string_view directory) {
                      entered[std::string(directory)] = counts;
                      last = counts;
                  });
    // The root, a and b. Neither .snapshot and a/b nor what lies below them is entered.
    ASSERT_EQ(entered.size(), 3u);
    EXPECT_EQ(entered[root + "/"].Directories, 1);
    EXPECT_EQ(entered[root + "/"].Files, 0);
    EXPECT_TRUE(entered.count(root + "/a/") && entered.count(root + "/b/"));
    EXPECT_EQ(last.Directories, 3);
    EXPECT_LE(last.Files, 2);  // a/keep and b/b, the one read after the last directory not yet
    ReadBack(0);
    // Excluded directories keep a row of zeros, but .snapshot/hourly and a/b/c have none. The
    // root's total is 100 from a/keep plus 10 from b/b, two files, with none of its own.
    const std::string expected =
        "path,level,total_size,own_size,total_files,own_files,read_error\n" + root +
        "/,1,110,0,2,0,0\n" + root + "/.snapshot/,2,0,0,0,0,0\n" + root + "/a/,2,100,100,1,1,0\n" +
        root + "/a/b/,3,0,0,0,0,0\n" + root + "/b/,2,10,10,1,1,0\n";
    EXPECT_EQ(Listing(walked_), expected);
    EXPECT_EQ(Listing(read_), expected);
    EXPECT_NE(export_.indexOf("{\"name\":\".snapshot\",\"excluded\":\"pattern\"}"), -1);
    EXPECT_EQ(export_.indexOf("run.log"), -1);
}

TEST_F(ExportWriter, WrittenByManyThreadsItIsTheExportOfOne) {
    using testing_support::MakeDir;
    using testing_support::MakeFile;
    // Wide near the start, where other threads write whole subdirectories, with directories
    // that cannot be read and a mount point at each depth, and the hostile tree inside.
    const std::string root = File("wide");
    MakeDir(root);
    const testing_support::HostileTree hostile(root + "/hostile");
    // Held until the test ends, so the modes stay in force for all three exports. They go before
    // the fixture's dir_ does.
    std::vector<std::unique_ptr<testing_support::ScopedMode>> locked;
    for (int i = 0; i < 30; ++i) {
        const std::string a = root + "/a" + std::to_string(i);
        MakeDir(a);
        MakeFile(a + "/f", i * 100);
        for (int j = 0; j < 6; ++j) {
            const std::string b = a + "/b" + std::to_string(j);
            MakeDir(b);
            MakeFile(b + "/g", i * 10 + j);
            MakeDir(b + "/c");
            MakeFile(b + "/c/h", j);
        }
        // Modes are taken away after the children are made, as a directory with mode 0 takes no
        // new entries. This locks a3, a10, a17 and a24; the next condition locks b2 in a1, a6,
        // a11, a16, a21 and a26. No a is in both groups, so each locked b2 can be reached, and the
        // ten account for the minimum checked at the end.
        if (i % 7 == 3) locked.push_back(std::make_unique<testing_support::ScopedMode>(a, 0));
        if (i % 5 == 1)
            locked.push_back(std::make_unique<testing_support::ScopedMode>(a + "/b2", 0));
    }
    tally::ExcludeRules excludes;
    excludes.Add("b4");
    const testing_support::WithoutPermissionOverride asUser;
    std::map<int, QByteArray> written;
    std::map<int, script_output::ExportWalk> walks;
    for (const int threads : {0, 1, 16}) {
        QBuffer buffer(&written[threads]);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        walks[threads] = script_output::WriteExport(root, excludes, buffer, {}, false, threads);
        ASSERT_TRUE(walks[threads].Written);
    }
    // Past the metadata (its time), byte for byte.
    const QByteArray one = written[0].mid(written[0].indexOf('\n'));
    ASSERT_GT(one.size(), 5000);
    for (const int threads : {1, 16}) {
        EXPECT_EQ(written[threads].mid(written[threads].indexOf('\n')), one) << threads;
        EXPECT_EQ(walks[threads].Unreadable.Count, walks[0].Unreadable.Count);
        // The same directory must come first however the threads were scheduled, not merely the
        // same number.
        EXPECT_EQ(walks[threads].Unreadable.First, walks[0].Unreadable.First);
    }
    EXPECT_GE(walks[0].Unreadable.Count, 10);
}

}  // namespace

// Asked for owners and times, the export gives every entry the fields ncdu -e writes; read
// back, it and ncdu's own -e export give the owners, the ages and each directory's newest
// file that the walk finds.
TEST_F(ExportWriter, OwnersAndTimesGoInNcdusFieldsAndComeBackAsTheWalkFindsThem) {
    const std::string root = File("tree");
    for (const char* d : {"", "/a", "/a/b", "/c"}) testing_support::MakeDir(root + d);
    const std::int64_t now = std::time(nullptr);
    const struct {
        const char* name;
        std::int64_t size, daysAgo;
    } files[] = {{"/top", 10, 0}, {"/a/old", 5000, 400}, {"/a/b/mid", 70000, 20}, {"/c/x", 1, 3}};
    for (const auto& f : files) {
        testing_support::MakeFile(root + f.name, f.size);
        // Leaves the access time alone and sets the modification time. For /c/x that is now minus
        // 3 * 86400 + 60 = 259260 seconds; the extra minute keeps /top, at 0 days, from lying in
        // the future.
        const timespec times[2] = {{0, UTIME_OMIT}, {now - f.daysAgo * 86400 - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root + f.name).c_str(), times, 0), 0);
    }
    ASSERT_EQ(::link((root + "/a/old").c_str(), (root + "/c/old-link").c_str()), 0);
    // Without root the file stays the test user's. The expected ids are read from the file later,
    // so the comparison holds either way.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((root + "/a/b/mid").c_str(), 4242, 4242), 0);
    }
    const tally::Counting counting{SizeValue::Narrow(4096)};
    testing_support::RecordingProgress progress;
    ASSERT_EQ(tally::RunTotalling(messages_, probe_, walked_, root, counting, tally::SortKey::Name,
                                  progress, 0, nullptr, nullptr, {0, true, true}),
              tally::Outcome::Done);

    QBuffer buffer(&export_);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(script_output::WriteExport(root, {}, buffer, {}, true).Written);
    buffer.close();
    struct stat st {};
    ASSERT_EQ(::stat((root + "/a/b/mid").c_str(), &st), 0);
    // The mode is the whole st_mode in decimal, file type included: a regular file with 0644 is
    // 0100644, written 33188. The closing brace requires mtime to be the last field.
    EXPECT_TRUE(export_.contains(",\"uid\":" + QByteArray::number(st.st_uid) +
                                 ",\"gid\":" + QByteArray::number(st.st_gid) +
                                 ",\"mode\":" + QByteArray::number(st.st_mode) +
                                 ",\"mtime\":" + QByteArray::number(qint64{st.st_mtime}) + '}'));

    const QString ncduFile = dir_.filePath("ncdu.json");
    QProcess ncdu;
    ncdu.start("ncdu", {"-e", "-x", "-0", "-o", ncduFile, QString::fromStdString(root)});
    ASSERT_TRUE(ncdu.waitForFinished(30000));
    ASSERT_EQ(ncdu.exitCode(), 0);
    QFile fromNcdu(ncduFile);
    ASSERT_TRUE(fromNcdu.open(QIODevice::ReadOnly));
    // ncdu's own export goes through the same checks, which shows that the reader does not depend
    // on how WriteExport lays out its fields.
    for (const QByteArray& bytes : {export_, fromNcdu.readAll()}) {
        read_.FreeDirRecords();
        QBuffer in;
        // setData has no effect on a buffer that is already open, so it comes before open.
        in.setData(bytes);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        ASSERT_EQ(results_file::ReadExport(read_, in, counting).End,
                  results_file::ExportEnd::Complete);
        tally::SortDirs(read_, tally::SortKey::Name);
        EXPECT_EQ(read_.Header().Facts.Owners, walked_.Header().Facts.Owners);
        EXPECT_EQ(read_.Header().Facts.Ages, walked_.Header().Facts.Ages);
        // The loop below uses one index for both tables, so it must not start unless they are
        // equally long. Both are sorted by name, which puts the same directory at the same index.
        ASSERT_EQ(read_.LastIndex(), walked_.LastIndex());
        for (std::int32_t i = 0; i <= read_.LastIndex(); ++i)
            EXPECT_EQ(read_.Record(i).NewestFile, walked_.Record(i).NewestFile) << i;
    }
}
