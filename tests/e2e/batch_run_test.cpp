// build/quillmere run from a shell without a display: every example of the usage text on
// a small tree made here, the results files read back with the program's reader, the
// printed report read back with pdftotext, and the runs that must end with a message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <vector>

#include "../testing/export_tools.h"
#include "../testing/test_services.h"
#include "quillmere_process.h"
#include "results_file/results_file.h"
#include "tally/dir_table.h"

namespace {

using e2e::RunOutcome;
using e2e::RunQuillmere;
using tally::SizeValue;

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records of a results file: what follows its header, up to its trailer.
QByteArray RecordBytes(const QString& path) {
    const QByteArray bytes = Contents(path);
    return bytes.mid(22, bytes.lastIndexOf("QMFTRAIL") - 22);
}

tally::DirectoryResult Read(const QString& path) {
    tally::DirectoryResult r;
    EXPECT_EQ(results_file::ReadResultsFile(testing_support::TestServices().Get(), r, path),
              tally::Outcome::Done)
        << path.toStdString();
    return r;
}

// The record of the directory called name (the start directory for "").
const tally::TDirRecord* Find(const tally::DirectoryResult& r, std::string_view name) {
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
        if (r.Record(i).Name.View() == name) return &r.Record(i);
    return nullptr;
}

std::string Bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Fails the test unless the run ended by itself with the status wanted, standard error
// holding message lines only, and no warning or error after a run that should succeed.
void ExpectEnded(const RunOutcome& run, int status) {
    ASSERT_TRUE(run.Finished) << "the run did not end: " << run.Err.toStdString();
    EXPECT_EQ(run.ExitCode, status) << run.Err.toStdString();
    static const QRegularExpression messageLine(
        QStringLiteral("^(Warning|Error|Information|Confirmation|quillmere): "));
    for (const QString& line : run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(messageLine.match(line).hasMatch()) << line.toStdString();
    if (status == 0) {
        EXPECT_FALSE(run.Err.contains(QLatin1String("Warning: "))) << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QLatin1String("Error: "))) << run.Err.toStdString();
    }
}

class BatchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tree = dir.filePath(QStringLiteral("Home Tree"));
        ASSERT_TRUE(QDir(tree).mkpath(QStringLiteral("a/b")));
        ASSERT_TRUE(QDir(tree).mkpath(QStringLiteral("c")));
        WriteFile(QStringLiteral("top"), 10);
        WriteFile(QStringLiteral("a/one"), 5000);
        WriteFile(QStringLiteral("a/b/two"), 1);
    }
    void WriteFile(const QString& name, qint64 size) {
        QFile f(tree + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
    }
    QString File(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Walks the tree with 4096-byte clusters and saves the result to file.
    void SaveWalk(const QString& file) {
        ExpectEnded(RunQuillmere({"-L4096", "-V" + file, "-X", tree}), 0);
        ASSERT_TRUE(QFileInfo::exists(file));
    }
    // The tree after a change: a 9000-byte file more in a/b, and c gone.
    void ChangeTree() {
        WriteFile(QStringLiteral("a/b/new"), 9000);
        ASSERT_TRUE(QDir(tree + QStringLiteral("/c")).removeRecursively());
    }
    // A comparison of the tree before and after ChangeTree, as saved in file.
    void ExpectComparisonOfTheChange(const QString& file) {
        const tally::DirectoryResult diff = Read(file);
        EXPECT_EQ(diff.Header().ResultPath, Bytes(tree) + "/");
        ASSERT_EQ(diff.LastIndex(), 3);  // the start directory, a, b and the c that went
        // The start directory lost the entry of c; b gained the new file.
        EXPECT_EQ(diff.Record(0).OwnSize, SizeValue::Narrow(-4096));
        EXPECT_EQ(diff.Record(0).TotalSize, SizeValue::Narrow(12288 - 4096));
        EXPECT_EQ(diff.Record(0).TotalFiles, 1);
        const tally::TDirRecord* b = Find(diff, "b");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->OwnSize, SizeValue::Narrow(12288));
        EXPECT_EQ(b->OwnFiles, 1);
        ASSERT_NE(Find(diff, "c"), nullptr);
        EXPECT_EQ(Find(diff, "a")->OwnSize, SizeValue::Narrow(0));
    }

    QTemporaryDir dir;
    QString tree;
};

TEST_F(BatchRunTest, WalkAndSave) {
    const QString saved = File("home.qmf");
    SaveWalk(saved);
    const tally::DirectoryResult r = Read(saved);
    EXPECT_EQ(r.Header().ResultPath, Bytes(tree) + "/");
    ASSERT_EQ(r.LastIndex(), 3);
    // Own: "top" and the entries of a and c; a: "one" (two clusters) and the entry of b;
    // b: "two"; c: nothing.
    EXPECT_EQ(r.Record(0).OwnSize, SizeValue::Narrow(3 * 4096));
    EXPECT_EQ(r.Record(0).TotalSize, SizeValue::Narrow(3 * 4096 + 3 * 4096 + 4096));
    EXPECT_EQ(r.Record(0).TotalFiles, 3);
    EXPECT_EQ(Find(r, "a")->TotalSize, SizeValue::Narrow(3 * 4096 + 4096));
    EXPECT_EQ(Find(r, "c")->TotalSize, SizeValue::Narrow(0));
}

TEST_F(BatchRunTest, OpenAndSaveAgainGivesTheSameFile) {
    const QString saved = File("home.qmf");
    const QString copy = File("Copy.QMF");
    SaveWalk(saved);
    ExpectEnded(RunQuillmere({saved, "-V" + copy, "-X"}), 0);
    EXPECT_EQ(Contents(copy), Contents(saved));
    EXPECT_FALSE(Contents(saved).isEmpty());
}

TEST_F(BatchRunTest, CompareTwoFiles) {
    const QString older = File("old.qmf");
    const QString newer = File("new.qmf");
    SaveWalk(older);
    ChangeTree();
    SaveWalk(newer);
    ExpectEnded(RunQuillmere({"-C" + older, "-C" + newer, "-V" + File("diff.qmf"), "-X"}), 0);
    ExpectComparisonOfTheChange(File("diff.qmf"));
}

TEST_F(BatchRunTest, CompareAFileWithTheDisk) {
    const QString older = File("old.qmf");
    SaveWalk(older);
    ChangeTree();
    ExpectEnded(RunQuillmere({"-L4096", "-C" + older, "-V" + File("diff.qmf"), "-X"}), 0);
    ExpectComparisonOfTheChange(File("diff.qmf"));
}

TEST_F(BatchRunTest, NcduExportsAreReadAsResultsFilesWhateverTheirNames) {
    const QString older = File("last-night");
    testing_support::MakeExport(testing_support::ExportTool::Ncdu, Bytes(tree), older);
    const QString walked = File("walk.qmf");
    SaveWalk(walked);
    ExpectEnded(RunQuillmere({"-L4096", older, "-V" + File("read.qmf"), "-X"}), 0);
    // The records of the walk, byte for byte; only the header's time and free space differ,
    // and the trailer: ncdu's export does not say what its walk left out.
    EXPECT_EQ(RecordBytes(File("read.qmf")), RecordBytes(walked));
    const tally::ResultMaking making = Read(File("read.qmf")).Header().Making;
    EXPECT_TRUE(making.ExactNames);
    EXPECT_FALSE(making.Excludes);
    ASSERT_TRUE(making.Counted);
    EXPECT_EQ(making.Counted->Cluster, SizeValue::Narrow(4096));
    // Also after a byte-order mark, or more blanks than the first look at a file takes.
    for (const QByteArray& lead : {QByteArray("\xEF\xBB\xBF"), QByteArray(5000, ' ')}) {
        const QString led = File("led-export");
        QFile out(led);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(out.write(lead + Contents(older)) > 0 && out.flush());
        ExpectEnded(RunQuillmere({"-L4096", led, "-V" + File("led.qmf"), "-X"}), 0);
        EXPECT_EQ(RecordBytes(File("led.qmf")), RecordBytes(walked));
    }

    ChangeTree();
    const QString newer = File("today.json");
    testing_support::MakeExport(testing_support::ExportTool::Ncdu, Bytes(tree), newer);
    testing_support::Gzip(newer);
    ExpectEnded(
        RunQuillmere({"-L4096", "-C" + older, "-C" + newer + ".gz", "-V" + File("diff.qmf"), "-X"}),
        0);
    ExpectComparisonOfTheChange(File("diff.qmf"));
}

TEST_F(BatchRunTest, DamagedExportsEndTheRunWithAMessage) {
    const struct {
        QByteArray bytes;
        const char* message;
        bool saved;  // what was read is saved all the same
    } cases[] = {
        {R"([1,2,{},[{"name":"/srv"},[{"name":"a"},{"name":"f","as)",
         "Error: File may be corrupt, 1 directories read.\n", true},
        {R"([2,0,{},[{"name":"/srv"}]])",
         "Warning: This disk usage export is of format version 2. Only version 1 can be read.\n",
         false},
        {"[1,2,{}]", "Warning: The disk usage export holds no directory.\n", false},
        {"[no JSON", "Warning: File is neither a Quillmere saved file nor a disk usage export",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const QString exported = File("export");
        QFile file(exported);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const QString out = File("out.qmf");
        QFile::remove(out);
        // Opened, the message names the file; compared, the comparison's words say which.
        const QString message = QLatin1String(c.message);
        const QString named =
            message.section(' ', 0, 0) + ' ' + exported + ": " + message.section(' ', 1);
        for (const auto& [arguments, expected] :
             {std::pair{QStringList{exported}, named}, {QStringList{"-C" + exported}, message}}) {
            const RunOutcome run = RunQuillmere(arguments + QStringList{"-V" + out, "-X"});
            ExpectEnded(run, 1);
            EXPECT_TRUE(run.Err.startsWith(expected)) << run.Err.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(out), c.saved);
        EXPECT_EQ(Contents(exported), c.bytes);
    }
}

TEST_F(BatchRunTest, PrintToAPdf) {
    const QString pdf = File("r.pdf");
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QUILLMERE_PRINT_TO"), pdf);
    ExpectEnded(
        RunQuillmere({"-K", "-2", "-L4096", "-P", "-X", tree}, e2e::NoDisplayEnvironment(extra)),
        0);
    const QString text = e2e::PdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "no readable PDF at " << pdf.toStdString();
    EXPECT_TRUE(text.contains("Quillmere - " + tree)) << text.toStdString();
    // Rows in the order of the list: the start directory, a, b, c; 28672 bytes are 28.00K.
    QStringList rows;
    const QRegularExpression row(QStringLiteral("^\\s+([abc])\\s+\\d"),
                                 QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(text); it.hasNext();) rows << it.next().captured(1);
    EXPECT_EQ(rows, QStringList({"a", "b", "c"})) << text.toStdString();
    EXPECT_LT(text.indexOf(tree + "/"),
              text.indexOf(QRegularExpression(QStringLiteral("^\\s+a\\s"),
                                              QRegularExpression::MultilineOption)));
    EXPECT_TRUE(text.contains(QLatin1String("28.00"))) << text.toStdString();
}

TEST_F(BatchRunTest, BadValuesAreReportedAndNothingIsWritten) {
    // (A size value that cannot be used is a mistake of the command line: ScriptRun.)
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{tree + "/none.qmf"}, "Error: An error occurred while attempting to open "},
        {{"-C" + tree + "/none.qmf"}, "Error: An error occurred while attempting to open "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QString out = File("out.qmf");
        const RunOutcome run = RunQuillmere(c.arguments + QStringList{"-V" + out, "-X"});
        ExpectEnded(run, 1);
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.message))) << run.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST_F(BatchRunTest, RunsThatDoNothingStillEnd) {
    ExpectEnded(RunQuillmere({tree}), 0);
}

TEST_F(BatchRunTest, APathThatNamesNoDirectoryIsAnErrorThatSaysWhy) {
    const QString saved = File("never.qmf");
    // A directory there, but at a path longer than the system opens at once (made and
    // removed a folder at a time, since no call takes its whole path).
    QString deep = tree;
    const QByteArray name(200, 'd');
    std::vector<int> chain{::open(QFile::encodeName(tree).constData(), O_RDONLY | O_DIRECTORY)};
    while (deep.size() < 4300 && chain.back() >= 0) {
        EXPECT_EQ(::mkdirat(chain.back(), name.constData(), 0755), 0);
        chain.push_back(::openat(chain.back(), name.constData(), O_RDONLY | O_DIRECTORY));
        deep += "/" + QString::fromLatin1(name);
    }
    const auto removeChain = qScopeGuard([&chain, &name] {
        for (std::size_t k = chain.size(); k-- > 0;) {
            if (chain[k] < 0) continue;
            if (k + 1 < chain.size()) ::unlinkat(chain[k], name.constData(), AT_REMOVEDIR);
            ::close(chain[k]);
        }
    });
    ASSERT_GE(chain.back(), 0);
    const QString tooLong = ". File name too long.\n";
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree + "/fifo").constData(), 0644), 0);
    const struct {
        QString Path;
        QString Err;
    } cases[] = {
        {tree + "/missing", "Error: Cannot find the directory " + tree + "/missing.\n"},
        {tree + "/a/one",
         "Error: " + tree + "/a/one is not a directory, a results file or an export.\n"},
        {tree + "/fifo", "Error: " + tree + "/fifo is not a directory.\n"},
        {tree + "/a/one/x", "Error: Cannot find the directory " + tree + "/a/one/x.\n"},
        {deep, "Error: Cannot read the directory " + deep + tooLong},
        {tree + "/" + QString(5000, 'x'),
         "Error: Cannot read the directory " + tree + "/" + QString(5000, 'x') + tooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.left(80).toStdString());
        const RunOutcome run = RunQuillmere({"-V" + saved, c.Path});
        ExpectEnded(run, 1);
        EXPECT_EQ(run.Err, c.Err);
        EXPECT_FALSE(QFileInfo::exists(saved));
    }
}

// "." in a working directory that was removed names nothing: the walk and the export each
// say so once and end with status 1 (the export was of "/", read as unreadable, status 0).
TEST_F(BatchRunTest, ADotInAWorkingDirectoryThatIsGoneIsAnError) {
    const QString gone = File("gone");
    for (const auto& [arguments, err] :
         {std::pair{"-X .", "Error: Cannot read the directory . No such file or directory.\n"},
          {"--export=- .",
           "Error: Cannot read the directory . (the working directory). No such file or "
           "directory.\n"}}) {
        SCOPED_TRACE(arguments);
        ASSERT_TRUE(QDir().mkpath(gone));
        QProcess run;
        run.setProcessEnvironment(e2e::NoDisplayEnvironment());
        run.start("/bin/sh", {"-c",
                              QStringLiteral("cd \"$1\" && rmdir \"$1\" && exec \"$0\" %1")
                                  .arg(QLatin1String(arguments)),
                              QStringLiteral(QM_BUILD_DIR "/quillmere"), gone});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()), QLatin1String(err));
        EXPECT_EQ(run.readAllStandardOutput(), QByteArray());
    }
}

TEST_F(BatchRunTest, QtsOwnComplaintsStayOffStandardError) {
    // Qt cannot make its runtime folder in a folder that is missing, and says so (a
    // critical message).
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), File("missing") + QStringLiteral("/run"));
    const QString saved = File("home.qmf");
    const RunOutcome run =
        RunQuillmere({"-L4096", "-V" + saved, "-X", tree}, e2e::NoDisplayEnvironment(extra));
    ExpectEnded(run, 0);
    EXPECT_EQ(run.Err, QString());
    EXPECT_TRUE(QFileInfo::exists(saved));
}

TEST_F(BatchRunTest, OffscreenChosenByTheUserIsBatchModeToo) {
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    extra.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    // With a window a path that names nothing is ignored; in batch mode it is an error.
    const RunOutcome run = RunQuillmere({tree + "/none"}, e2e::NoDisplayEnvironment(extra));
    ExpectEnded(run, 1);
    EXPECT_EQ(run.Err, "Error: Cannot find the directory " + tree + "/none.\n");
}

TEST(BatchInfoTexts, HelpAndVersionNeedNoDisplay) {
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("DISPLAY"),
                 QStringLiteral(":4711"));  // a display that is not there
    const QProcessEnvironment environment = e2e::NoDisplayEnvironment(extra);

    const RunOutcome help = RunQuillmere({"-k", "--help"}, environment);
    ExpectEnded(help, 0);
    for (const char* option :
         {"-0", "-1", "-2", "-3", "-A", "-S", "-F", "-B", "-K", "-M", "-G", "-O", "-L",
          "-T", "-E", "-U", "-N", "-I", "-D", "-C", "-V", "-P", "-X", "-Z", "-?", "--version"})
        EXPECT_TRUE(help.Out.contains(QLatin1String(option))) << option;
    for (const char* example : {"quillmere -L4096 -V/tmp/home.qmf -X /home/me",
                                "quillmere /tmp/home.qmf -V/tmp/copy.qmf -X",
                                "quillmere -C/tmp/old.qmf -C/tmp/new.qmf -V/tmp/diff.qmf -X",
                                "quillmere -C/tmp/old.qmf -V/tmp/diff.qmf -X",
                                "quillmere -L4096 -C/var/du/mon.json -C/var/du/tue.json.gz "
                                "-V/tmp/grew.qmf -X",
                                "QUILLMERE_PRINT_TO=/tmp/r.pdf quillmere -K -2 -P -X /home/me"})
        EXPECT_TRUE(help.Out.contains(QLatin1String(example))) << example;

    const RunOutcome version = RunQuillmere({"--version"}, environment);
    ExpectEnded(version, 0);
    EXPECT_EQ(version.Out, "Quillmere " QUILLMERE_VERSION "\n");
}

}  // namespace
