// build/quillmere as scripts run it: listings on standard output, an export written and
// read back through a pipe, the mistakes of a command line with their status, the note on
// directories that could not be read, and -P with -V doing both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <utility>

#include "../testing/fixture_files.h"
#include "quillmere_process.h"

namespace {

using e2e::RunOutcome;
using e2e::RunQuillmere;

// Each test builds a small directory tree of known sizes, starts the built program on it as a
// child process, and checks exit status, standard output and standard error separately. The
// expected values come from three places: literal text, totals worked out from the sizes that the
// fixture writes, and the output of a second run or of du on the same tree. A change to the
// fixture's files therefore changes the numbers that the tests expect. Saved results and the PDF
// go beside the tree, not into it, so that no run counts what an earlier one wrote.
class ScriptRun : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the tree
    // being complete. mkpath makes the missing parents too, which is how the start directory
    // itself comes to exist.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        tree_ = dir_.filePath("srv");
        for (const char* d : {"a/b", ".snapshot/x", "c"}) ASSERT_TRUE(QDir(tree_).mkpath(d));
        Write("top", 10);
        Write("a/one", 5000);
        Write("a/b/two", 1);
        // This file and the one under .snapshot are what the excludes must drop. Counting either
        // by mistake would move the expected total of 5011 by 7000 or 90000.
        Write("a/run.log", 7000);
        Write(".snapshot/x/big", 90000);
    }
    // The name is relative to the start directory, the size is in bytes.
    void Write(const QString& name, qint64 size) {
        testing_support::WriteFile((tree_ + '/' + name).toStdString(), size);
    }

    QTemporaryDir dir_;
    QString tree_;
};

TEST_F(ScriptRun, AListingGoesToStandardOutputAsJsonThatExcludesApplyTo) {
    // The two excludes use both spellings, value as the next argument and value after "=", so one
    // run covers both.
    const RunOutcome run =
        RunQuillmere({"--format=json", "-V-", "--exclude", ".snapshot", "--exclude=*.log", tree_});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err, "");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(run.Out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out.toStdString();
    const QJsonArray dirs = doc["directories"].toArray();
    // The tree has six directories; the excluded one keeps its row but x beneath it gets none,
    // which leaves five. The check is fatal because the rows are then read by index.
    ASSERT_EQ(dirs.size(), 5);  // the start, .snapshot (not entered), a, a/b, c
    EXPECT_EQ(dirs[0]["path"].toString(), tree_ + '/');
    // A directory's total takes in everything below it: top, a/one and a/b/two make 5011 bytes in
    // 3 files.
    EXPECT_EQ(dirs[0]["total_size"].toInteger(), 10 + 5000 + 1);
    EXPECT_EQ(dirs[0]["total_files"].toInteger(), 3);
    EXPECT_EQ(dirs[1]["path"].toString(), tree_ + "/.snapshot/");
    EXPECT_EQ(dirs[1]["total_size"].toInteger(), 0);
}

TEST_F(ScriptRun, AnExportPipedBackInGivesTheListingOfTheWalk) {
    // The walk and the later reading of the export get the same cluster size, so both round alike,
    // for example 5000 bytes to 8192. The export itself is made without one.
    const RunOutcome walked = RunQuillmere({"-L4096", "--format=csv", "--output", "-", tree_});
    const RunOutcome exported = RunQuillmere({"--export=-", tree_});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();
    ASSERT_TRUE(exported.Out.startsWith("[1,2,{\"progname\":\"quillmere\""));
    // The path "-" stands for standard input, which receives the exported text and then ends. The
    // environment is spelled out only because the input parameter comes after it.
    const RunOutcome read = RunQuillmere({"-L4096", "--format=csv", "-"},
                                         e2e::NoDisplayEnvironment(), exported.Out.toUtf8());
    EXPECT_EQ(read.ExitCode, 0) << read.Err.toStdString();
    // The whole text is compared, so an export that lost a name, the order of rows or a count
    // would show here.
    EXPECT_EQ(read.Out, walked.Out);
    EXPECT_TRUE(
        walked.Out.startsWith("path,level,total_size,own_size,total_files,own_files,"
                              "read_error\n"));
    const RunOutcome notExport =
        RunQuillmere({"-"}, e2e::NoDisplayEnvironment(), QByteArray("hello\n"));
    // The command line was correct and only the input was not, hence status 1 and not the 2 of a
    // usage mistake.
    EXPECT_EQ(notExport.ExitCode, 1);
    EXPECT_EQ(notExport.Err,
              "Warning: Standard input is not a disk usage export of ncdu or gdu.\n");
}

TEST_F(ScriptRun, MistakesEndWithStatusTwoAndSayWhatIsWrong) {
    const QString hint = "\nTry 'quillmere --help' for more information.\n";
    // Each message is given without the closing hint, which the loop appends. The rows with -v and
    // -i1x also show that a lower-case switch is reported by its capital letter.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"--exclude"}, "quillmere: option '--exclude' requires an argument"},
        {{"--exclud=a", tree_}, "quillmere: unrecognized option '--exclud=a'"},
        {{}, "quillmere: nothing to do: give a directory, a results file, an export or -C FILE"},
        {{"-v"}, "quillmere: switch -V needs its file name attached, as in -VFILE"},
        {{"-V", "out.qmf", tree_},
         "quillmere: switch -V needs its file name attached, as in -VFILE"},
        {{tree_, tree_},
         "quillmere: more than one path: '" + tree_ + "', '" + tree_ +
             "' (quote a path that holds blanks)"},
        {{"--format=xml", tree_},
         "quillmere: invalid argument 'xml' for '--format' (text, csv or json)"},
        {{"-V-", tree_},
         "quillmere: a results file is not written to standard output: add --format"},
        {{"--export=-", tree_ + "/top"},
         "quillmere: --export writes a walk: give a directory to walk"},
        // A size value its field would refuse: a file saved with such sizes could not be
        // read again; a negative cluster would make sizes negative.
        {{"-Oabc", tree_}, "quillmere: invalid argument 'abc' for '-O' (a size, as 10M or 1.5G)"},
        {{"-L1e30", tree_},
         "quillmere: invalid argument '1e30' for '-L' (a cluster size from 0 up, as 4096 or 4K)"},
        {{"-L-4096", tree_},
         "quillmere: invalid argument '-4096' for '-L' (a cluster size from 0 up, as 4096 or 4K)"},
        {{"-i1x", "-C/tmp/a.qmf"},
         "quillmere: invalid argument '1x' for '-I' (a size, as 10M or 1.5G)"},
        // One output per stream: a listing without -V goes to standard output too.
        {{"--export=-", "--format=csv", tree_},
         "quillmere: --export and the result cannot both go to standard output"},
        {{"--export=/dev/stdout", "--format=json", "-V-", tree_},
         "quillmere: --export and the result cannot both go to standard output"},
        {{"-C/tmp/a.qmf", tree_},
         "quillmere: -C and a path cannot be given together: -C FILE compares with the "
         "directory FILE was made of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RunOutcome run = RunQuillmere(c.arguments);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err, c.message + hint);
        // A script reading the pipe must get nothing at all from a refused command line, not even
        // a header.
        EXPECT_EQ(run.Out, "");
    }
    // After "--" a name that begins with "-" is a path, and one that names nothing is an
    // error of the run, not of the command line.
    const RunOutcome dash = RunQuillmere({"--", "-dash"});
    EXPECT_EQ(dash.ExitCode, 1);
    EXPECT_EQ(dash.Err, "Error: Cannot find the directory -dash.\n");
    // An unknown one-letter switch is noted and ignored.
    const RunOutcome unknown = RunQuillmere({"-j", "--format=text", tree_});
    EXPECT_EQ(unknown.ExitCode, 0);
    EXPECT_EQ(unknown.Err, "quillmere: unknown switch -j ignored\n");
    EXPECT_TRUE(unknown.Out.contains(tree_ + "/a/b/"));
}

TEST_F(ScriptRun, WithNoOutputNamedTheTextListingGoesToStandardOutput) {
    const RunOutcome plain = RunQuillmere({tree_});
    EXPECT_EQ(plain.ExitCode, 0) << plain.Err.toStdString();
    EXPECT_EQ(plain.Err, "");
    EXPECT_TRUE(plain.Out.contains(tree_ + "/a/b/")) << plain.Out.toStdString();
    // Leaving the format out has to give exactly what naming text gives.
    EXPECT_EQ(plain.Out, RunQuillmere({"--format=text", tree_}).Out);
    // Named outputs write what they name alone.
    const RunOutcome exported = RunQuillmere({"--export=-", tree_});
    EXPECT_TRUE(exported.Out.startsWith("[1,2,"));
    const RunOutcome saved = RunQuillmere({"-V" + dir_.filePath("s.qmf"), tree_});
    EXPECT_EQ(saved.Out, "");
}

// du's lines ("SIZE<tab>PATH") as path -> size.
std::map<QString, QString> DuLines(const QStringList& arguments) {
    QProcess du;
    du.start("du", arguments);
    // The check is not fatal because this function returns a value. If du is missing or too slow,
    // the failure is recorded and the map comes back without its lines.
    EXPECT_TRUE(du.waitForFinished(30000));
    std::map<QString, QString> sizes;
    for (const QString& line : QString::fromUtf8(du.readAllStandardOutput()).split('\n'))
        if (const qsizetype tab = line.indexOf('\t'); tab > 0)
            sizes[line.mid(tab + 1)] = line.left(tab);
    return sizes;
}

TEST_F(ScriptRun, MaxDepthAndHumanSizesListWhatDuLists) {
    // CSV in bytes beside du -B1, the text of -H beside du -h: the same directories with the
    // same totals, the deeper ones counted in.
    const RunOutcome csv = RunQuillmere({"--disk-usage", "--max-depth=1", "--format=csv", tree_});
    ASSERT_EQ(csv.ExitCode, 0) << csv.Err.toStdString();
    std::map<QString, QString> listed;
    // Splitting leaves an empty piece after the last line end, and the first piece is the header.
    // With 4 directories there are 5 line ends and 6 pieces, so mid(1, 4) takes just the rows.
    for (const QString& line : csv.Out.split('\n').mid(1, csv.Out.count('\n') - 1)) {
        const QStringList fields = line.split(',');
        // The program ends a directory's path with "/", du does not, so the last character is cut
        // off to make the keys equal. Field 2 is the total size.
        listed[fields[0].chopped(1)] = fields[2];
    }
    // Maps are compared because du prints a directory after those below it, in another order than
    // the listing.
    EXPECT_EQ(listed, DuLines({"-B1", "--max-depth=1", tree_}));
    // This also keeps two empty maps from passing as equal.
    EXPECT_EQ(listed.size(), 4u);  // the start, .snapshot, a, c

    const RunOutcome text = RunQuillmere({"--disk-usage", "--max-depth=1", "-H", tree_});
    ASSERT_EQ(text.ExitCode, 0) << text.Err.toStdString();
    std::map<QString, QString> shown;
    for (const QString& line : text.Out.split('\n').mid(1)) {
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        // The size is the first column and the path the last, which holds only while the paths
        // contain no blanks. Sizes are compared as text, so unit and rounding must match du's too.
        if (!columns.isEmpty()) shown[columns.back().chopped(1)] = columns.front();
    }
    EXPECT_EQ(shown, DuLines({"-h", "--max-depth=1", tree_}));
}

TEST_F(ScriptRun, JsonTimesCarryTheirOffsetFromUtc) {
    // Los Angeles is -08:00 or -07:00 depending on the season, so only the part common to both is
    // expected.
    for (const auto& [zone, offset] :
         {std::pair{"UTC", "+00:00"}, {"Asia/Kolkata", "+05:30"}, {"America/Los_Angeles", "-0"}}) {
        SCOPED_TRACE(zone);
        QProcessEnvironment extra;
        extra.insert("TZ", zone);
        const RunOutcome run =
            RunQuillmere({"--format=json", tree_}, e2e::NoDisplayEnvironment(extra));
        const QString time = QJsonDocument::fromJson(run.Out.toUtf8())["time"].toString();
        EXPECT_TRUE(
            QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")
                .match(time)
                .hasMatch())
            << time.toStdString();
        // The date, the "T" and the time take 10 + 1 + 8 = 19 characters, so the offset starts at
        // index 19.
        EXPECT_TRUE(time.mid(19).startsWith(offset)) << time.toStdString();
        // The moment is the walk's, whatever the zone: within a minute of now.
        const QDateTime read = QDateTime::fromString(time, Qt::ISODate);
        // secsTo compares moments, offsets included. Kolkata's local time labelled as UTC would be
        // 19800 seconds off.
        EXPECT_LT(std::abs(read.secsTo(QDateTime::currentDateTimeUtc())), 60);
    }
}

TEST_F(ScriptRun, PrintAndSaveTogetherDoBoth) {
    const QString pdf = dir_.filePath("r.pdf");
    const QString saved = dir_.filePath("r.qmf");
    QProcessEnvironment extra;
    // The printed pages are expected as a PDF at this path, where the test can read them.
    extra.insert("QUILLMERE_PRINT_TO", pdf);
    const RunOutcome run =
        RunQuillmere({"-P", "-V" + saved, tree_}, e2e::NoDisplayEnvironment(extra));
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The size of a file that does not exist is 0, so this checks existence as well.
    EXPECT_GT(QFileInfo(saved).size(), 0);
    EXPECT_TRUE(e2e::PdfText(pdf).contains("srv"));
}

TEST_F(ScriptRun, DirectoriesThatCannotBeReadAreMarkedAndNamedInTheNote) {
    // The inner directory would add a row if the locked one were entered after all.
    ASSERT_TRUE(QDir(tree_).mkpath("locked/inner"));
    ASSERT_TRUE(QFile::setPermissions(tree_ + "/locked", QFileDevice::Permissions()));
    QProcess process;
    QStringList arguments{"--format=json", tree_};
    QString program = QStringLiteral(QM_BUILD_DIR "/quillmere");
    if (::geteuid() == 0) {
        // Root reads any directory: the run is made without that power.
        arguments.prepend(program);
        // Each prepend goes to the front, so the order becomes setpriv, this option, the program,
        // its arguments. Either capability alone would still let root read the directory, so both
        // are dropped.
        arguments.prepend("--bounding-set=-dac_override,-dac_read_search");
        program = "setpriv";
    }
    process.setProcessEnvironment(e2e::NoDisplayEnvironment());
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(30000));
    // The rights come back before the checks, because removing the temporary directory has to
    // enter this one to delete what it holds.
    QFile::setPermissions(tree_ + "/locked",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(
        QString::fromUtf8(process.readAllStandardError()),
        "quillmere: 1 directory could not be read (counted as empty): " + tree_ + "/locked/\n");
    const QJsonArray dirs =
        QJsonDocument::fromJson(process.readAllStandardOutput())["directories"].toArray();
    int marked = 0;
    for (const QJsonValue& d : dirs) {
        if (!d["read_error"].toBool()) continue;
        ++marked;
        EXPECT_EQ(d["path"].toString(), tree_ + "/locked/");
    }
    // Without this count the loop would also pass when no row was marked.
    EXPECT_EQ(marked, 1);
}

}  // namespace
