// The command line: splitting the arguments, what a path names, every switch's effect on
// the main window's controls, and the path that starts a walk or opens a results file.
#include "command_run/command_line.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

#include "../testing/fixture_files.h"
#include "../testing/hung_mount.h"
#include "../testing/recording_desktop.h"
#include "../testing/test_services.h"
#include "main_window_fixture.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/regional.h"
#include "platform/widgets/radio_group.h"
#include "results_file/results_file.h"
#include "tally/cluster_detect.h"

namespace {

using platform::MsgKind;

// Checks the reading alone, with no window and no probe. After "--" an argument is a path even
// when it looks like a switch: {"-a", "--", "-s"} gives the path "-s", and the order stays 0 from
// -a. A lone "-" is a path too, but switches after it are still read, so "-f" sets 2.
TEST(CommandLineRead, OnePathSwitchesBeforeAndAfterItAndDashDashEndsTheSwitches) {
    const struct {
        QStringList arguments;
        QString path;
        // -a gives 0, -s and --sort=size give 1, -f and --sort files give 2. Empty when no switch
        // asked for an order, so that 0 stays a real choice.
        std::optional<int> sortItem;
        // Unknown one-letter switches are gathered here and are no usage error, so "-j" and "-W"
        // leave UsageError empty. An unknown long option is refused instead, as the test of the
        // mistakes shows.
        QStringList ignored;
    } cases[] = {
        {{"/home/me/My Files"}, "/home/me/My Files", {}, {}},
        {{"-k", "/", "-O5k", "-s"}, "/", 1, {}},
        {{"-", "-f"}, "-", 2, {}},  // "-": an export on standard input
        {{"--", "-dash"}, "-dash", {}, {}},
        {{"-a", "--", "-s"}, "-s", 0, {}},
        {{"-j", "-W", "/x"}, "/x", {}, {"-j", "-W"}},
        {{"--sort=size", "/x"}, "/x", 1, {}},
        {{"--sort", "files", "/x"}, "/x", 2, {}},
        {{}, "", {}, {}},
    };
    for (const auto& c : cases) {
        const command_run::CommandOptions o =
            command_run::ReadCommandLine(c.arguments, platform::SystemRegional());
        // Joined with a bar and not a blank, as an argument may hold blanks itself: the failure
        // text then shows where one argument ends and the next begins.
        const std::string given = c.arguments.join('|').toStdString();
        EXPECT_EQ(o.UsageError, QString()) << given;
        EXPECT_EQ(o.Path, c.path) << given;
        EXPECT_EQ(o.SortItem, c.sortItem) << given;
        EXPECT_EQ(o.IgnoredSwitches, c.ignored) << given;
    }
}

// The lines go through ReadRunCommandLine, which also takes a probe, because the last row names an
// exclude file that has to be read. The texts are compared whole, so a changed wording in the
// parser must be changed here too.
TEST(CommandLineRead, MistakesAreUsageErrorsNamingWhatIsWrong) {
    const struct {
        QStringList arguments;
        // A one-letter switch is named in upper case however it was typed: "-l1.5.5" is reported
        // for '-L' and "-i1x" for '-I'. A long option is named in full, and an abbreviated one
        // such as "--disk-usag" is not completed but refused.
        const char* error;
    } cases[] = {
        {{"--exclud=a", "/x"}, "unrecognized option '--exclud=a'"},
        {{"--format=xml", "/x"}, "invalid argument 'xml' for '--format' (text, csv or json)"},
        {{"/x", "--format"}, "option '--format' requires an argument"},
        {{"--exit=yes", "/x"}, "option '--exit' doesn't allow an argument"},
        {{"--disk-usage=yes", "/x"}, "option '--disk-usage' doesn't allow an argument"},
        {{"--disk-usag", "/x"}, "unrecognized option '--disk-usag'"},
        {{"--cluster-size=lots", "/x"},
         "invalid argument 'lots' for '--cluster-size' (a cluster size from 0 up, as 4096 or 4K)"},
        // A size switch's value is refused as its field would refuse it.
        {{"-L-4096", "/x"},
         "invalid argument '-4096' for '-L' (a cluster size from 0 up, as 4096 or 4K)"},
        {{"-l1.5.5", "/x"},
         "invalid argument '1.5.5' for '-L' (a cluster size from 0 up, as 4096 or 4K)"},
        {{"-O10T", "/x"}, "invalid argument '10T' for '-O' (a size, as 10M or 1.5G)"},
        {{"-i1x", "-C/x.qmf"}, "invalid argument '1x' for '-I' (a size, as 10M or 1.5G)"},
        {{"--decreases=1e40"},
         "invalid argument '1e40' for '--decreases' (a size, as 10M or 1.5G)"},
        {{"--sort=age", "/x"}, "invalid argument 'age' for '--sort' (name, size or files)"},
        {{"--max-depth=-1", "/x"},
         "invalid argument '-1' for '--max-depth' (a number of levels, 0 up)"},
        {{"--max-depth=one", "/x"},
         "invalid argument 'one' for '--max-depth' (a number of levels, 0 up)"},
        {{"--threads=65", "/x"},
         "invalid argument '65' for '--threads' (a number of threads, 0 to 64)"},
        {{"--threads=-1", "/x"},
         "invalid argument '-1' for '--threads' (a number of threads, 0 to 64)"},
        {{"/x", "--threads"}, "option '--threads' requires an argument"},
        {{"--human-readable=yes", "/x"}, "option '--human-readable' doesn't allow an argument"},
        {{"--progress=yes", "/x"}, "option '--progress' doesn't allow an argument"},
        {{"-V", "out.qmf", "tree"}, "switch -V needs its file name attached, as in -VFILE"},
        {{"-C", "/x"}, "switch -C needs its file name attached, as in -CFILE"},
        {{"/home/me/My", "Files"},
         "more than one path: '/home/me/My', 'Files' (quote a path that holds blanks)"},
        {{"--exclude-from=/nonexistent/list", "/x"},
         "cannot read the exclude file '/nonexistent/list': No such file or directory"},
    };
    platform::ProbeSession probe;
    for (const auto& c : cases) {
        const command_run::CommandOptions o =
            command_run::ReadRunCommandLine(c.arguments, platform::SystemRegional(), probe);
        EXPECT_EQ(o.UsageError, QLatin1String(c.error)) << c.arguments.join('|').toStdString();
        // RunMistake hands a usage error on unchanged, ahead of its own checks. The row
        // "--decreases=1e40" shows the order: it has no path, yet in a batch run the bad size is
        // reported and not "nothing to do".
        EXPECT_EQ(command_run::RunMistake(probe, o, true), QLatin1String(c.error));
    }
    // The program's name goes before the message and the hint after it, each on a line that ends
    // in a newline, ready to be written out as it is.
    EXPECT_EQ(command_run::UsageErrorText("x"),
              "quillmere: x\nTry 'quillmere --help' for more information.\n");
}

// These mistakes lie in the combination of switches and path, not in the spelling, so
// ReadCommandLine accepts the lines and RunMistake finds what is wrong. An empty line is a mistake
// in a batch run but not outside one, and -C alone is enough to do.
TEST(CommandLineRead, RunMistakesDependOnBatchAndOnWhatThePathNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("plain");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. What stays is an empty file that exists but is no directory, which is what the
    // --export row needs to be refused.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    const struct {
        QStringList arguments;
        bool batch;
        // Empty for a line that can run. Standard output takes one thing at a time: "--export=-"
        // with "-V-" is refused, but passes once the result goes to /tmp/x.csv. "-V-" without an
        // export passes only with a format, as the last two rows show.
        const char* mistake;
    } cases[] = {
        {{}, true, "nothing to do: give a directory, a results file, an export or -C FILE"},
        {{"-k"}, true, "nothing to do: give a directory, a results file, an export or -C FILE"},
        {{}, false, ""},
        {{"-C/tmp/a.qmf"}, true, ""},
        {{"--export=-", file}, true, "--export writes a walk: give a directory to walk"},
        {{"--export=-", "--format=csv", "-V-", dir.path()},
         true,
         "--export and the result cannot both go to standard output"},
        {{"--export=-", "--format=csv", "-V/tmp/x.csv", dir.path()}, true, ""},
        {{"-V-", dir.path()},
         true,
         "a results file is not written to standard output: add --format"},
        {{"-V-", "--format=json", dir.path()}, true, ""},
    };
    platform::ProbeSession probe;
    for (const auto& c : cases) {
        const command_run::CommandOptions o =
            command_run::ReadCommandLine(c.arguments, platform::SystemRegional());
        EXPECT_EQ(command_run::RunMistake(probe, o, c.batch), QLatin1String(c.mistake))
            << c.arguments.join('|').toStdString();
    }
}

// Reads one long line that gives values both attached with "=" and as the argument that follows,
// then checks that they land in the same fields the one-letter switches fill. --exclude-from is
// among them, so the file it names has to be complete before the line is read.
TEST(CommandLineRead, LongOptionsAskWhatTheirSwitchesAsk) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath("excludes");
    {
        // The block closes the file at its end, so that the buffered text is on disk when the
        // command line is read below.
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The three lines cover a carriage return before the newline, an empty line and a plain
        // one. The carriage return is dropped and the empty line skipped, so the file adds two
        // patterns, "*.o" and ".snapshot".
        f.write("*.o\r\n\n.snapshot\n");
    }
    platform::ProbeSession probe;
    const command_run::CommandOptions o =
        command_run::ReadRunCommandLine({"--units=mb",
                                         "--decimals",
                                         "2",
                                         "--only-over=10m",
                                         "--cluster-size=4k",
                                         "--detect-by",
                                         "file-system",
                                         "--increases=1k",
                                         "--decreases",
                                         "--unchanged",
                                         "--compare=a.qmf",
                                         "--compare",
                                         "b.qmf",
                                         "--save=s.qmf",
                                         "--print",
                                         "--exit",
                                         "--no-cancel",
                                         "--format=csv",
                                         "--export=e.json",
                                         "--exclude=tmp",
                                         "--exclude-from",
                                         list,
                                         "/x"},
                                        platform::SystemRegional(), probe);
    EXPECT_EQ(o.UsageError, QString());
    // The words stand for the same items as the switches: mb is 2, as -m gives, and file-system
    // below is 1, as -e gives.
    EXPECT_EQ(o.DisplayItem, 2);
    EXPECT_EQ(o.DecimalsItem, 2);
    // Sizes are kept as text, not as numbers, with the suffix in upper case: 10m becomes 10M. The
    // window's fields show such a text as it stands.
    EXPECT_EQ(o.FilterText, "10M");
    EXPECT_EQ(o.ClusterText, "4K");
    EXPECT_EQ(o.DetectMethodItem, 1);
    EXPECT_TRUE(o.IncludeIncreases && o.IncludeDecreases && o.IncludeUnchanged);
    EXPECT_EQ(o.IncreaseText, "1K");
    // --decreases was given without a size: the kind is asked for, but no limit comes with it. The
    // empty optional keeps that apart from a size that was typed.
    EXPECT_EQ(o.DecreaseText, std::nullopt);
    EXPECT_EQ(o.Compare1, "a.qmf");
    EXPECT_EQ(o.Compare2, "b.qmf");
    EXPECT_EQ(o.SaveTo, "s.qmf");
    EXPECT_TRUE(o.Print && o.Exit && o.NoCancel);
    EXPECT_EQ(o.Format, script_output::ListingFormat::Csv);
    EXPECT_EQ(o.ExportTo, "e.json");
    // The order is that of the command line: tmp from --exclude comes first, then the patterns of
    // the file in the order of its lines.
    EXPECT_EQ(o.Excludes, QStringList({"tmp", "*.o", ".snapshot"}));
    EXPECT_EQ(o.Path, "/x");
    // --output fills the same field as --save. The value "-" is taken although it starts with a
    // dash, and it is not mistaken for the path.
    EXPECT_EQ(command_run::ReadCommandLine({"--output", "-", "--format", "json"},
                                           platform::SystemRegional())
                  .SaveTo,
              "-");
    // --detect is a switch of its own and is not read as a short form of --detect-by, which would
    // want a value after it.
    EXPECT_TRUE(command_run::ReadCommandLine({"--detect"}, platform::SystemRegional()).AutoDetect);
}

// KindOfPath decides by the ending first, then by what is there. That lets report.qmf be a results
// file before it exists, while a missing path without the ending is Nothing.
TEST(CommandLinePath, ResultsFilesByTheirEndingDirectoriesByWhatExists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Dir With Space")));
    // A directory with the ending of a results file. It is expected to be a ResultsFile below,
    // which shows that the ending wins over what the path really is.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("old.QMF")));
    // Disk usage exports are told by their first bytes, whatever their names.
    const std::pair<const char*, QByteArray> files[] = {
        {"nightly", " \n[1,2,{}"},
        {"home.json.gz", "\x1f\x8b\x08"},
        {"notes.json", "{\"a\":1}"},
    };
    // A blank and a newline before the bracket do not hide the export in nightly, and the three
    // bytes in home.json.gz are enough to tell it. notes.json starts with a brace, so it is
    // Nothing in spite of its name. Each file is closed at the end of its turn, before the probe
    // looks at it.
    for (const auto& [name, bytes] : files) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const struct {
        QString path;
        // The ending counts in either case but must be exact and have a name before it: x.QMF is a
        // results file, .QMF alone is Nothing, and so is a.qmff.
        command_run::PathKind kind;
    } cases[] = {
        {"report.qmf", command_run::PathKind::ResultsFile},  // need not exist yet
        {"x.QMF", command_run::PathKind::ResultsFile},
        {".QMF", command_run::PathKind::Nothing},
        {"/tmp/a.qmff", command_run::PathKind::Nothing},
        {"/", command_run::PathKind::Directory},
        {dir.filePath("Dir With Space"), command_run::PathKind::Directory},
        {dir.filePath("dir with space"),
         command_run::PathKind::Nothing},  // names are case-sensitive
        {dir.filePath("old.QMF"), command_run::PathKind::ResultsFile},
        {dir.filePath("missing"), command_run::PathKind::Nothing},
        {"-", command_run::PathKind::StandardInput},
        {"", command_run::PathKind::Nothing},
        {dir.filePath("nightly"), command_run::PathKind::ResultsFile},
        {dir.filePath("home.json.gz"), command_run::PathKind::ResultsFile},
        {dir.filePath("notes.json"), command_run::PathKind::Nothing},
    };
    platform::ProbeSession probe;
    for (const auto& c : cases)
        EXPECT_EQ(command_run::KindOfPath(probe, c.path), c.kind) << c.path.toStdString();
}

// For tests that run command lines in the one window the fixture holds. Tests that need a new
// window for each row make their own MainWindowUnderTest instead, so that nothing set by one row
// is still there in the next.
class CommandLineTest : public app_testing::MainWindowFixture {
protected:
    void Run(const QStringList& arguments) { RunCommandLine(arguments); }
    static void WriteFile(const QString& path, qint64 size) {
        testing_support::MakeFile(path, size);
    }

    // Such a path is ignored without a message after the switches have been applied, so the
    // controls can be looked at. With no path at all, the list would move to the root of the drive
    // instead.
    const QString nowhere = QStringLiteral("/no/such/directory");  // keeps the run from starting
};

// Checks the options read, before any window sees them. For a setting given twice the later switch
// counts, so "-O1k" and "-o2.5g" leave 2.5G; the file names of -V and -C work the other way and
// keep what came first, so a second -V does not replace /x/Out.qmf.
TEST(CommandLineOptions, EverySwitchAsksForItsSetting) {
    using command_run::CommandOptions;
    using Check = std::function<void(const CommandOptions&)>;
    const struct {
        QStringList arguments;
        // Each row brings its own check, as the rows look at different fields. The generic lambdas
        // receive the options as const, so a check can read but not change them.
        Check check;
    } cases[] = {
        {{"-o"}, [](auto& o) { EXPECT_FALSE(o.FilterText); }},
        {{"-o5m"}, [](auto& o) { EXPECT_EQ(o.FilterText, "5M"); }},
        {{"-O1k", "-o2.5g"}, [](auto& o) { EXPECT_EQ(o.FilterText, "2.5G"); }},
        {{"-l4k"}, [](auto& o) { EXPECT_EQ(o.ClusterText, "4K"); }},
        {{"-h", "--max-depth=2"},
         [](auto& o) {
             EXPECT_TRUE(o.Shape.HumanSizes);
             EXPECT_EQ(o.Shape.MaxDepth, 2);
         }},
        {{"--human-readable", "--max-depth", "0"},
         [](auto& o) {
             EXPECT_TRUE(o.Shape.HumanSizes);
             EXPECT_EQ(o.Shape.MaxDepth, 0);
         }},
        {{"/x"},
         [](auto& o) {
             EXPECT_FALSE(o.Shape.HumanSizes);
             // Not given is -1, because 0 is a depth that can be asked for, as the row above does.
             EXPECT_EQ(o.Shape.MaxDepth, -1);
             // Empty when neither switch was given, which keeps "not asked" apart from an explicit
             // false. When both are given the last one counts. Threads is empty for the same
             // reason: 0 is a number of threads the user may give.
             EXPECT_EQ(o.Progress, std::nullopt);
         }},
        {{"--threads=0"}, [](auto& o) { EXPECT_EQ(o.Threads, 0); }},
        {{"--threads", "64", "/x"}, [](auto& o) { EXPECT_EQ(o.Threads, 64); }},
        {{"/x"}, [](auto& o) { EXPECT_EQ(o.Threads, std::nullopt); }},
        {{"--no-progress", "--progress"}, [](auto& o) { EXPECT_EQ(o.Progress, true); }},
        {{"--progress", "--no-progress"}, [](auto& o) { EXPECT_EQ(o.Progress, false); }},
        {{"-L"}, [](auto& o) { EXPECT_FALSE(o.ClusterText); }},
        {{"-k", "-2"},
         [](auto& o) {
             EXPECT_EQ(o.DisplayItem, 1);
             EXPECT_EQ(o.DecimalsItem, 2);
         }},
        {{"-G", "-3x", "-b"},
         [](auto& o) {
             // -b comes after -G and replaces it, so the unit ends on item 0. In "-3x" the digit
             // is taken and the x after it does no harm.
             EXPECT_EQ(o.DisplayItem, 0);
             EXPECT_EQ(o.DecimalsItem, 3);
         }},
        {{"-m"}, [](auto& o) { EXPECT_EQ(o.DisplayItem, 2); }},
        {{"-S"}, [](auto& o) { EXPECT_EQ(o.SortItem, 1); }},
        {{"-f"}, [](auto& o) { EXPECT_EQ(o.SortItem, 2); }},
        {{"-s", "-a"}, [](auto& o) { EXPECT_EQ(o.SortItem, 0); }},
        {{"-e"}, [](auto& o) { EXPECT_EQ(o.DetectMethodItem, 1); }},
        {{"-E", "-t"}, [](auto& o) { EXPECT_EQ(o.DetectMethodItem, 0); }},
        // -U detects with the method chosen before it; an -L after it wins over it.
        {{"-e", "-u", "-t"},
         [](auto& o) {
             EXPECT_TRUE(o.AutoDetect);
             // Traced: -e sets the method to 1, -u remembers that 1 for the detection, and -t then
             // sets the method to 0. Both values are kept because the detection and the control
             // left behind differ. ClusterAfterDetect in the rows below follows whichever of -L
             // and -U came last, so a second -U turns it back to false.
             EXPECT_EQ(o.DetectMethodAtDetect, 1);
             EXPECT_EQ(o.DetectMethodItem, 0);
         }},
        {{"-L4k", "-u"}, [](auto& o) { EXPECT_FALSE(o.ClusterAfterDetect); }},
        {{"-u", "-L4k"}, [](auto& o) { EXPECT_TRUE(o.ClusterAfterDetect); }},
        {{"-u", "-L4k", "-U"}, [](auto& o) { EXPECT_FALSE(o.ClusterAfterDetect); }},
        {{"-C/a/Old.qmf", "-c/b/New.QMF", "-C/c/third.qmf"},
         [](auto& o) {
             // The two places fill in the order given, in either case of the letter. The third
             // file finds both taken and replaces neither.
             EXPECT_EQ(o.Compare1, "/a/Old.qmf");
             EXPECT_EQ(o.Compare2, "/b/New.QMF");
         }},
        {{"-C/a/Old.qmf"},
         [](auto& o) {
             EXPECT_EQ(o.Compare1, "/a/Old.qmf");
             // One -C leaves the second place empty, which tells a single results file from a
             // comparison of two.
             EXPECT_TRUE(o.Compare2.isEmpty());
         }},
        {{"-V/x/Out.qmf", "-v/y.qmf"}, [](auto& o) { EXPECT_EQ(o.SaveTo, "/x/Out.qmf"); }},
        {{"-p", "-X", "-z", "-q", "-", "-W7", "-?", "-?"},
         [](auto& o) {
             // -q, "-" and -W7 stand between the known switches to show that they do not stop the
             // reading of those around or after them.
             EXPECT_TRUE(o.Print);
             EXPECT_TRUE(o.Exit);
             EXPECT_TRUE(o.NoCancel);
             // A count and not a flag, so the second "-?" raises it to 2.
             EXPECT_EQ(o.HelpRequests, 2);
         }},
        {{"-i5k", "-D100m"},
         [](auto& o) {
             // Naming some of the three kinds leaves the others out: with -i and -D given,
             // unchanged directories are not asked for.
             EXPECT_FALSE(o.IncludeUnchanged);
             EXPECT_TRUE(o.IncludeIncreases);
             EXPECT_TRUE(o.IncludeDecreases);
             EXPECT_EQ(o.IncreaseText, "5K");
             EXPECT_EQ(o.DecreaseText, "100M");
         }},
        {{"-k", "/a b"},
         [](auto& o) {
             // False when none of -N, -I and -D was given. The window then leaves its three check
             // boxes as they are, where a single one of these switches would set them all.
             EXPECT_FALSE(o.AnyInclude());
             EXPECT_EQ(o.Path, "/a b");
             EXPECT_FALSE(o.SpaceOnDisk);
         }},
        {{"--disk-usage", "-L4k"},
         [](auto& o) {
             EXPECT_TRUE(o.SpaceOnDisk);
             // --disk-usage does not discard the cluster size given with it: both are kept, and
             // the window shows the 4K in a field that is disabled.
             EXPECT_EQ(o.ClusterText, "4K");
         }},
    };
    for (const auto& c : cases) {
        // A failure inside a lambda reports the lambda's line, not the row. The trace adds the
        // arguments, which tell the rows apart.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        c.check(command_run::ReadCommandLine(c.arguments, platform::SystemRegional()));
    }
}

// Takes the options one step further, into the controls of a window. The handlers behind the
// controls have to run as well, so several rows check which fields are enabled and not just what
// they contain.
TEST(CommandLineSwitches, EverySwitchSetsItsControl) {
    const QString nowhere = QStringLiteral("/no/such/directory");  // keeps the run from starting
    using Window = app_testing::MainWindowUnderTest;
    using Check = std::function<void(Window&)>;
    const struct {
        QStringList arguments;
        Check check;
    } cases[] = {
        {{"-o"}, [](auto& f) { EXPECT_EQ(f.Edit("filterEdit")->text(), "0"); }},
        {{"-o5m"}, [](auto& f) { EXPECT_EQ(f.Edit("filterEdit")->text(), "5M"); }},
        {{"-l4k"},
         [](auto& f) {
             EXPECT_EQ(f.Edit("clusterSizeEdit")->text(), "4K");
             EXPECT_FALSE(f.Check("spaceOnDiskCheck")->isChecked());
             // The field can still be edited, as -l does not tick the check box for the space on
             // disk; the row below ticks it and the field is disabled.
             EXPECT_TRUE(f.Edit("clusterSizeEdit")->isEnabled());
         }},
        {{"--disk-usage", "-l4k"},
         [](auto& f) {
             EXPECT_EQ(f.Edit("clusterSizeEdit")->text(), "4K");
             EXPECT_TRUE(f.Check("spaceOnDiskCheck")->isChecked());
             EXPECT_FALSE(f.Edit("clusterSizeEdit")->isEnabled());  // its handler ran
         }},
        {{"-k", "-2"},
         [](auto& f) {
             EXPECT_EQ(f.Group("displayGroup")->ItemIndex(), 1);
             EXPECT_EQ(f.Group("decimalsGroup")->ItemIndex(), 2);
             EXPECT_TRUE(f.Group("decimalsGroup")->isEnabled());
         }},
        {{"-G", "-3x", "-b"},
         [](auto& f) {
             EXPECT_EQ(f.Group("displayGroup")->ItemIndex(), 0);
             EXPECT_EQ(f.Group("decimalsGroup")->ItemIndex(), 3);
             // Enabled depends on the unit: with -b, item 0, the decimals group is disabled but
             // still holds the 3 it was given, while with -k above it is enabled.
             EXPECT_FALSE(f.Group("decimalsGroup")->isEnabled());
         }},
        {{"-f"}, [](auto& f) { EXPECT_EQ(f.Group("sortGroup")->ItemIndex(), 2); }},
        {{"-e"}, [](auto& f) { EXPECT_EQ(f.Group("detectMethodGroup")->ItemIndex(), 1); }},
        {{"-N"},
         [](auto& f) {
             // A new window has unchanged off and the other two on, as the last row shows. -N
             // therefore has to turn over all three boxes: it ticks its own and clears the two
             // that were not asked for.
             EXPECT_TRUE(f.Check("includeUnchangedCheck")->isChecked());
             EXPECT_FALSE(f.Check("includeIncreasesCheck")->isChecked());
             EXPECT_FALSE(f.Check("includeDecreasesCheck")->isChecked());
             EXPECT_FALSE(f.Edit("increaseEdit")->isEnabled());  // the click handlers ran
             EXPECT_FALSE(f.Edit("decreaseEdit")->isEnabled());
         }},
        {{"-i5k"},
         [](auto& f) {
             // The box was ticked from the start, so what -i5k changes is the text beside it and
             // the decreases, which are cleared and their field disabled.
             EXPECT_FALSE(f.Check("includeUnchangedCheck")->isChecked());
             EXPECT_TRUE(f.Check("includeIncreasesCheck")->isChecked());
             EXPECT_FALSE(f.Check("includeDecreasesCheck")->isChecked());
             EXPECT_EQ(f.Edit("increaseEdit")->text(), "5K");
             EXPECT_FALSE(f.Edit("decreaseEdit")->isEnabled());
         }},
        {{"-d100m", "-n"},
         [](auto& f) {
             // The order of -d and -n makes no difference to the boxes: both kinds named are
             // ticked, and the increases, not named, are cleared.
             EXPECT_TRUE(f.Check("includeUnchangedCheck")->isChecked());
             EXPECT_FALSE(f.Check("includeIncreasesCheck")->isChecked());
             EXPECT_TRUE(f.Check("includeDecreasesCheck")->isChecked());
             EXPECT_EQ(f.Edit("decreaseEdit")->text(), "100M");
             EXPECT_TRUE(f.Edit("decreaseEdit")->isEnabled());
         }},
        {{"-k"},
         [](auto& f) {  // no -N, -I, -D: the check boxes keep their state
             EXPECT_FALSE(f.Check("includeUnchangedCheck")->isChecked());
             EXPECT_TRUE(f.Check("includeIncreasesCheck")->isChecked());
             EXPECT_TRUE(f.Check("includeDecreasesCheck")->isChecked());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // A new window for each row, because a row such as "-k" expects the state a window starts
        // with.
        Window f;
        f.form.SetCommandLine(
            command_run::ReadRunCommandLine(c.arguments + QStringList{nowhere},
                                            platform::SystemRegional(), f.services.Probe),
            false);
        // Runs the line handed over by SetCommandLine just before; without that call there would
        // be nothing of this row to apply.
        f.form.ProcessCommandLine();
        c.check(f);
        EXPECT_TRUE(f.messages.Calls.empty());
        // An index of -1 means a result without records: the switches were applied and no walk
        // took place.
        EXPECT_EQ(f.form.Result().LastIndex(), -1);
    }
}

// Follows a path as far as Start and stops there. The filter text "abc" is refused with a warning,
// and that warning is the proof that Start was reached. It also keeps the row for "/" from walking
// the whole file system.
TEST(CommandLineRun, APathStartsTheWalkOfThatDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("My Dir")));
    const QString myDir = dir.filePath(QStringLiteral("My Dir"));
    const struct {
        QStringList arguments;
        // Differs from the argument in the last row: the slash at the end is dropped, so "My Dir/"
        // and "My Dir" lead to the same directory.
        QString directory;  // where the list goes
    } cases[] = {
        {{myDir}, myDir},
        {{"/"}, "/"},  // a drive root
        {{myDir + "/"}, myDir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join('|').toStdString());
        app_testing::MainWindowUnderTest w;
        app::MainWindow& form = w.form;
        w.Edit("filterEdit")->setText(QStringLiteral("abc"));  // as if typed
        form.SetCommandLine(command_run::ReadRunCommandLine(c.arguments, platform::SystemRegional(),
                                                            w.services.Probe),
                            false);
        form.ProcessCommandLine();
        EXPECT_EQ(form.CurrentDirectory(), c.directory);
        EXPECT_TRUE(form.DriveVisited(form.CurrentDrive()));
        // The drive box has to follow the path. The expected drive is asked of the same probe,
        // since it depends on where the temporary directory is mounted.
        EXPECT_EQ(form.CurrentDrive(), platform::DriveOf(w.services.Probe, c.directory));
        // Start ran: it refused the filter value, so nothing was walked.
        ASSERT_EQ(w.messages.Calls.size(), 1u);
        // The first message is read only after the assertion above has made sure that there is
        // one.
        EXPECT_EQ(w.messages.Calls[0].Text, QStringLiteral("Invalid Filter Value - abc"));
        EXPECT_EQ(w.messages.Calls[0].Kind, MsgKind::Warning);
    }
}

// Tries three ways of naming nothing that can be walked or opened: a missing path, an existing
// file that is neither a results file nor an export, and a bare ending without a name.
TEST_F(CommandLineTest, APathThatNamesNothingIsIgnoredSilently) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Puts the list at a known place first, so that a run which moved it would show in the
    // comparison at the end of the loop.
    ASSERT_TRUE(form.SetDirectory(dir.path()));
    WriteFile(dir.filePath(QStringLiteral("plain")), 3);
    for (const QString& path : {dir.filePath("missing"), dir.filePath("plain"), QString(".QMF")}) {
        Edit("filterEdit")->setText(QStringLiteral("abc"));  // Start would refuse it
        Run({path});
        // Had Start run, the filter "abc" would have caused a warning. No message therefore means
        // both that the path was ignored and that no walk was tried.
        EXPECT_TRUE(messages.Calls.empty()) << path.toStdString();
        EXPECT_EQ(form.CurrentDirectory(), dir.path());
    }
}

// Leaving out the path differs from giving one that names nothing: the list moves from the
// temporary directory up to the root of the drive it is on.
TEST_F(CommandLineTest, NoPathAndNoComparisonShowsTheRootOfTheDrive) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(form.SetDirectory(dir.path()));
    // Read before the run, as the expected root is that of the drive shown at that moment and the
    // run must not change it.
    const QString drive = form.CurrentDrive();
    Run({QStringLiteral("-k")});
    EXPECT_EQ(form.CurrentDirectory(), QDir::cleanPath(platform::DriveRoot(drive)));
    EXPECT_EQ(form.CurrentDrive(), drive);
    EXPECT_TRUE(messages.Calls.empty());
}

// Goes the whole way with real files: the line is read, the tree walked with clusters of 4096
// bytes, the result saved by -V and then read back from the file.
TEST_F(CommandLineTest, WalksAndSavesWithTheSwitchesGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tree = dir.filePath(QStringLiteral("Tree"));
    ASSERT_TRUE(QDir(tree).mkpath(QStringLiteral("a/b")));
    WriteFile(tree + "/top", 10);
    WriteFile(tree + "/a/one", 5000);
    WriteFile(tree + "/a/b/two", 1);
    const QString saved = dir.filePath(QStringLiteral("Saved.qmf"));

    Run({"-l4k", "-z", "-s", "-V" + saved, tree});

    EXPECT_TRUE(messages.Texts().empty());
    // The effect of -z, still visible on the progress window's button after the walk has ended.
    EXPECT_FALSE(ProgressCancel()->isEnabled());
    // The path in the header is kept as bytes in the encoding of the file system, with a slash at
    // its end, so the expected text is built the same way.
    EXPECT_EQ(form.Result().Header().ResultPath, QFile::encodeName(tree).toStdString() + "/");
    // Own: "top" 4096 and the entry of "a"; a: 8192 and the entry of "b"; b: 4096.
    ASSERT_EQ(form.Result().LastIndex(), 2);
    // 24576 bytes in all. The 5000 bytes of "one" round up to two clusters, "top" and "two" take
    // one each, and the entries of "a" and "b" one each: six clusters of 4096.
    EXPECT_EQ(form.Result().Record(0).TotalSize,
              tally::SizeValue::Narrow(4096 * 2 + 8192 + 4096 + 4096));
    // Counts files and not directories: top, one and two, though the entries of a and b did count
    // in the size.
    EXPECT_EQ(form.Result().Record(0).TotalFiles, 3);

    // Read into a second, empty result, so that the values compared below can come from nowhere
    // but the file.
    tally::DirectoryResult reread;
    ASSERT_EQ(results_file::ReadResultsFile(testing_support::TestServices().Get(), reread, saved),
              tally::Outcome::Done);
    ASSERT_EQ(reread.LastIndex(), 2);
    EXPECT_EQ(reread.Header().ResultPath, form.Result().Header().ResultPath);
    EXPECT_EQ(reread.Record(0).TotalSize, form.Result().Record(0).TotalSize);
}

// Excludes one directory and one kind of file, and follows both patterns from the switches to the
// label on the window and into the sizes counted.
TEST_F(CommandLineTest, ExcludePatternsReachTheWalkAndAreShownOnOptions2) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("keep")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral(".snapshot/x")));
    WriteFile(dir.filePath("keep/a.log"), 10);
    WriteFile(dir.filePath("keep/a"), 10);
    WriteFile(dir.filePath(".snapshot/x/big"), 9000);
    // Checked before the run too, so that the text found afterwards is known to come from the
    // switches.
    EXPECT_EQ(Label("excludeLabel")->text(), "Exclude: nothing");

    // With clusters of one byte a file counts its plain size and a directory's entry counts 1,
    // which keeps the sums below small enough to do by hand.
    Run({"-L1", "--exclude=.snapshot", "--exclude", "*.log", "-V" + dir.filePath("s.qmf"),
         dir.path()});

    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(Label("excludeLabel")->text(), "Exclude: .snapshot, *.log");
    // The start: the entries of keep and .snapshot; keep: "a"; .snapshot: not entered.
    ASSERT_EQ(form.Result().LastIndex(), 2);
    // 12 bytes: one for each of the two entries and 10 for keep/a. The 10 of a.log are missing
    // because of "*.log", and the 9000 of big because .snapshot has a record but is not entered.
    EXPECT_EQ(form.Result().Record(0).TotalSize, tally::SizeValue::Narrow(2 + 10));
    EXPECT_EQ(form.Result().Record(0).TotalFiles, 1);
}

TEST_F(CommandLineTest, ResultsFilesAreOpenedByName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = QDir::currentPath();
    // The names below are relative, so the run is moved to a new, empty directory where neither
    // file can exist by chance.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const QString& name : {QStringLiteral("report.qmf"), QStringLiteral("x.QMF")}) {
        // Emptied for each name, so that the count of one below belongs to this turn alone.
        messages.Calls.clear();
        Run({name});
        // The file is not there: the attempt to open it is what is reported.
        ASSERT_EQ(messages.Calls.size(), 1u) << name.toStdString();
        EXPECT_EQ(messages.Calls[0].Text,
                  "An error occurred while attempting to open " + name + ".");
        EXPECT_EQ(messages.Calls[0].Kind, MsgKind::Error);
    }
    // The current directory belongs to the whole process. It is put back for the tests that
    // follow, and before the temporary directory is removed.
    ASSERT_TRUE(QDir::setCurrent(home));
}

// Opens two exports in the same window: the first counted in clusters from the plain sizes, the
// second by the space on disk that the export itself records.
TEST_F(CommandLineTest, AnExportIsOpenedCountingAsTheSwitchesSay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes text to a file and returns its path; the file is closed on return, so it is complete
    // before Run opens it. EXPECT_TRUE is used because a failing ASSERT_TRUE returns without a
    // value, which a lambda that returns a path cannot do.
    const auto write = [&dir](const char* name, const char* text) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    };
    // The file's name has a blank and no ending, so it is its first bytes that make it an export.
    const QString exported =
        write("last night", R"([1,2,{"timestamp":1700000000},[{"name":"/srv"},{"name":"f",)"
                            R"("asize":10},[{"name":"sub"},{"name":"g","asize":5000}]]])");
    const QString saved = dir.filePath(QStringLiteral("saved.qmf"));
    Run({"-L4096", "-V" + saved, exported});
    EXPECT_TRUE(messages.Calls.empty());
    // Taken from the name of the first directory in the export, not from where the export file
    // lies.
    EXPECT_EQ(form.Result().Header().ResultPath, "/srv/");
    ASSERT_EQ(form.Result().LastIndex(), 1);
    // Two clusters: one for the 10 bytes of f and one for the entry of sub. The 5000 bytes of g
    // take two more inside sub, which makes the four of the total. The entry of /srv itself is not
    // counted.
    EXPECT_EQ(form.Result().Record(0).OwnSize, tally::SizeValue::Narrow(2 * 4096));
    EXPECT_EQ(form.Result().Record(0).TotalSize, tally::SizeValue::Narrow(4 * 4096));
    EXPECT_TRUE(QFile::exists(saved));

    // The space on disk, a linked file once; the cluster size is not used, so the nonsense
    // typed into its field is no error.
    const QString linked =
        write("links.json", R"([1,2,{"progname":"ncdu"},[{"name":"/srv","dsize":4096,"dev":9},)"
                            R"({"name":"f","asize":10,"dsize":4096,"ino":7,"hlnkc":true},)"
                            R"([{"name":"sub","dsize":4096},{"name":"g","asize":10,)"
                            R"("dsize":4096,"ino":7,"nlink":2},{"name":"sparse",)"
                            R"("asize":99999999,"dsize":0}]]])");
    Edit("clusterSizeEdit")->setText(QStringLiteral("nonsense"));
    Run({"--disk-usage", linked});
    EXPECT_TRUE(messages.Calls.empty());
    ASSERT_EQ(form.Result().LastIndex(), 1);
    EXPECT_EQ(form.Result().Record(0).OwnSize, tally::SizeValue::Narrow(2 * 4096));
    // sparse adds nothing here: its length is 99999999, but its space on disk is 0, and that is
    // the value --disk-usage takes.
    EXPECT_EQ(form.Result().Record(1).OwnSize, tally::SizeValue::Narrow(4096));
    // f, g and sparse: the linked file is counted under both of its names, and the one without
    // space on disk counts as well.
    EXPECT_EQ(form.Result().Record(0).TotalFiles, 3);
}

// Detection looks at the directory the list shows, which is why that is set before the run and why
// the path given then is one that cannot move it.
TEST_F(CommandLineTest, AutoDetectSwitchDetectsAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(form.SetDirectory(dir.path()));
    // The size depends on the file system under the temporary directory, so it is asked for
    // directly, by the method that -e selects, and not written here as a number.
    const auto expected =
        tally::DetectClusterSize(services.Probe, dir.path(), tally::kDetectFromOS, nullptr).Field;
    ASSERT_TRUE(expected.has_value());
    Run({"-e", "-u", nowhere});
    EXPECT_TRUE(Check("autoDetectCheck")->isChecked());
    EXPECT_EQ(Edit("clusterSizeEdit")->text(), *expected);
    // Had the detection given "0", the comparison above could pass without the field having been
    // filled.
    EXPECT_NE(Edit("clusterSizeEdit")->text(), "0");
}

// The desktop here records what it is asked to open, so the test can look at the address without a
// browser being started.
TEST_F(CommandLineTest, QuestionMarkOpensTheMainHelpTopic) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The page on disk ends in .html while the desktop is told the .HLP name in the same
    // directory. The run must still get to opening a page.
    WriteFile(dir.filePath(QStringLiteral("QUILLMER.html")), 1);
    testing_support::RecordingDesktop& desktop = services.Desktop;
    desktop.SetHelpFile(dir.filePath(QStringLiteral("QUILLMER.HLP")));
    Run({"-?", nowhere});
    ASSERT_EQ(desktop.Opened.size(), 1u);
    // The topic is passed as the fragment of the address, the part after the "#".
    EXPECT_EQ(desktop.Opened[0].fragment(), "10001");
}

}  // namespace

namespace {

// A file named on a mount that no longer answers: the window says so and runs nothing of
// the line (no switch applied, no walk, not its directory), as if it had been empty.
TEST_F(CommandLineTest, AFileNamedOnADeadMountIsSaidAndNothingOfTheLineRuns) {
    // Skipped and not failed where the system has no FUSE, as nothing about the command line could
    // be learnt there. The same holds below when the mount is refused.
    if (!testing_support::HungMount::FuseHere()) GTEST_SKIP() << "no /dev/fuse here";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dead = dir.filePath("dead");
    const QString tree = dir.filePath("tree");
    // dead has to exist as the place to mount on. tree is an ordinary directory that could be
    // walked, so an empty result at the end is not for want of something to walk.
    ASSERT_TRUE(QDir().mkpath(dead) && QDir().mkpath(tree + "/a"));
    testing_support::HungMount mount(dead, testing_support::HungMount::Kind::Dies);
    if (!mount.Mounted()) GTEST_SKIP() << "FUSE mounts cannot be made here";
    // Comes last in the preparation: from here on, whatever touches a path under dead gets no
    // proper answer.
    mount.Die();
    // The switch in the line below is chosen to differ from this value: -S asks for 1 when the
    // order is 2, and otherwise -F asks for 2. If it asked for the present order, an unchanged
    // group would prove nothing.
    const int sort = Group("sortGroup")->ItemIndex();

    Run({sort == 2 ? "-S" : "-F", "-V" + dead + "/x.qmf", tree});
    // Exactly one message, naming the mount point and not the file /x.qmf under it.
    EXPECT_EQ(messages.Texts(), std::vector<QString>{"Cannot Access Drive " + dead + "."});
    EXPECT_NE(List()->Directory(), tree);
    EXPECT_EQ(Group("sortGroup")->ItemIndex(), sort);
    EXPECT_EQ(form.Result().LastIndex(), -1) << "walked";
}

}  // namespace
