// The command line's run against a host that records what it is asked, with no window:
// what is walked, written, shown and ended, and what is told, in a window run and in a
// batch run.
#include "command_run/command_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../testing/fixture_files.h"
#include "../testing/recording_progress.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "command_run/terminal_progress.h"
#include "platform/drives.h"
#include "platform/regional.h"

namespace {

// A host whose boxes go to boxes, as the window-less run's do: a line of progress shown is
// erased first.
class RecordingHost : public command_run::RunHost {
public:
    explicit RecordingHost(platform::MessageResponder& boxes) : terminalBoxes_(boxes) {}

    tally::Outcome Walk(const command_run::WalkRequest& r) override {
        Walks.push_back(r);
        return tally::RunTotalling(Run.Services().Messages, Run.Services().Probe, Result,
                                   r.StartDir, r.Counting, r.Sort, progress_, 0, r.Excludes);
    }
    bool PointAt(const QString& directory, bool) override {
        Pointed << directory;
        if (!QFileInfo(directory).isDir()) return false;
        Directory = directory;
        return true;
    }
    QString CurrentDirectory() const override { return Directory; }
    QString CurrentDrive() const override {
        return platform::DriveOf(Run.Services().Probe, Directory);
    }
    void Display(const view::DisplayUnits&, bool printOnce) override {
        Displays.push_back(printOnce);
    }
    void ShowSettings(const command_run::RunSettings&) override {}
    std::optional<QString> AskResultsFile(const QString&) override { return std::nullopt; }
    void ShowHelp() override { ++Helps; }
    void EndRun() override { ++Ended; }
    std::unique_ptr<command_run::WorkProgress> ShowWorkProgress() override {
        if (!Terminal) return nullptr;
        return std::make_unique<command_run::TerminalProgress>(*Terminal, terminalBoxes_);
    }

private:
    command_run::TerminalBoxes terminalBoxes_;
    testing_support::TestServices services_;

public:
    tally::DirectoryResult Result;
    command_run::CommandRun Run{*this, Result, services_.With(terminalBoxes_)};
    QString Directory = QDir::rootPath();
    QStringList Pointed;
    std::vector<command_run::WalkRequest> Walks;
    std::vector<bool> Displays;  // printOnce of each showing
    int Helps = 0;
    int Ended = 0;
    // Where the progress of a read goes; none: it is not shown.
    std::optional<command_run::ProgressTerminal> Terminal;

private:
    testing_support::RecordingProgress progress_;
};

class CommandRunTest : public ::testing::Test {
protected:
    CommandRunTest() {
        EXPECT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tree/sub")));
        testing_support::MakeFile(tree + "/sub/one", 5000);
    }
    // The arguments with "TREE", "OUT" and "NOWHERE" put in.
    QStringList With(QStringList arguments) const {
        for (QString& a : arguments)
            a.replace("TREE", tree)
                .replace("OUT", out)
                .replace("NOWHERE", nowhere)
                .replace("TOOLONG", tooLong);
        return arguments;
    }

    QTemporaryDir dir;
    const QString tree = dir.filePath("tree");
    const QString out = dir.filePath("out.qmf");
    const QString nowhere = dir.filePath("nowhere");
    // Longer than a path may be (4096 bytes).
    const QString tooLong = dir.filePath(QStringLiteral("folder/").repeated(600) + "x");
    testing_support::ScriptedMessages messages;
    platform::ProbeSession probe;
};

TEST_F(CommandRunTest, ThePathIsWalkedWrittenOrShownAndTheRunEndsAsAsked) {
    const struct {
        QStringList arguments;
        bool batch;
        int walks;
        std::vector<bool> displays;
        int ended;
        bool written;  // OUT
        QStringList messages;
    } cases[] = {
        {{"-S", "TREE"}, false, 1, {false}, 0, false, {}},
        {{"-P", "-X", "TREE"}, false, 1, {true}, 1, false, {}},
        // Written instead of shown; a batch run ends after its run, -X ends it before too.
        {{"-VOUT", "TREE"}, true, 1, {}, 1, true, {}},
        {{"-X", "-VOUT", "TREE"}, true, 1, {}, 2, true, {}},
        {{"-P", "-VOUT", "TREE"}, true, 1, {true}, 1, true, {}},
        {{"--format=csv", "-VOUT", "TREE"}, true, 1, {}, 1, true, {}},
        // An export alone is no walk into the result.
        {{"--export=OUT", "TREE"}, true, 0, {}, 1, true, {}},
        // A path that names nothing: ignored with a window, an error in a batch run.
        {{"NOWHERE"}, false, 0, {}, 0, false, {}},
        {{"NOWHERE"}, true, 0, {}, 1, false, {"Cannot find the directory NOWHERE."}},
        // One that cannot be reached is told in either (a mount whose server is gone says
        // "Transport endpoint is not connected").
        {{"TOOLONG"},
         false,
         0,
         {},
         0,
         false,
         {"Cannot read the directory TOOLONG. File name too long."}},
        {{"TOOLONG"},
         true,
         0,
         {},
         1,
         false,
         {"Cannot read the directory TOOLONG. File name too long."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QFile::remove(out);
        messages.Calls.clear();
        RecordingHost host(messages);
        const command_run::RunOutcome outcome = host.Run.Run(
            command_run::ReadRunCommandLine(With(c.arguments), platform::SystemRegional(), probe),
            c.batch, QString());
        EXPECT_EQ(static_cast<int>(host.Walks.size()), c.walks);
        EXPECT_EQ(host.Displays, c.displays);
        EXPECT_EQ(host.Ended, c.ended);
        EXPECT_EQ(QFileInfo(out).size() > 0, c.written);
        QStringList told;
        for (const QString& t : messages.Texts()) told << t;
        EXPECT_EQ(told, With(c.messages));
        // Each box is shown as it comes and returned with the run; every one here is an
        // error.
        QStringList returned;
        for (const platform::MessageBoxCall& call : outcome.Shown) returned << call.Text;
        EXPECT_EQ(returned, told);
        EXPECT_EQ(outcome.ExitStatus(), told.isEmpty() ? 0 : 1);
    }
}

TEST_F(CommandRunTest, TheExitStatusIsMadeOfTheBoxesOfTheRunAlone) {
    // A warning before the run, through the services the run hands down, is none of its own.
    RecordingHost host(messages);
    EXPECT_EQ(platform::MessageDlg(host.Run.Services().Messages, "Before",
                                   platform::MsgKind::Warning, platform::MsgButtons::Ok),
              platform::MsgAnswer::Ok);
    const command_run::RunOutcome walked = host.Run.Run(
        command_run::ReadRunCommandLine(With({"-VOUT", "TREE"}), platform::SystemRegional(), probe),
        true, QString());
    EXPECT_TRUE(walked.Shown.empty());
    EXPECT_EQ(walked.ExitStatus(), 0);
    // Told boxes that are no warning or error leave the status 0; one that is makes it 1.
    const struct {
        platform::MsgKind kind;
        int status;
    } kinds[] = {{platform::MsgKind::Information, 0},
                 {platform::MsgKind::Confirmation, 0},
                 {platform::MsgKind::Warning, 1},
                 {platform::MsgKind::Error, 1}};
    for (const auto& k : kinds) {
        const command_run::RunOutcome outcome{{{k.kind, platform::MsgButtons::Ok, "x", 0}}};
        EXPECT_EQ(outcome.ExitStatus(), k.status);
    }
}

TEST_F(CommandRunTest, TheWalkTakesTheSwitchesAndTheShowingLiftsNoCancel) {
    RecordingHost host(messages);
    ASSERT_EQ(host.Run
                  .Run(command_run::ReadRunCommandLine({"-S", "-Z", "--exclude=sub", tree},
                                                       platform::SystemRegional(), probe),
                       false, QString())
                  .ExitStatus(),
              0);
    EXPECT_EQ(host.Pointed, QStringList{tree});
    ASSERT_EQ(host.Walks.size(), 1u);
    EXPECT_EQ(host.Walks[0].StartDir, QFile::encodeName(tree).toStdString());
    EXPECT_EQ(host.Walks[0].Sort, tally::SortKey::Size);
    EXPECT_FALSE(host.Walks[0].CancelEnabled);
    EXPECT_EQ(host.Walks[0].Excludes->Patterns(), std::vector<std::string>{"sub"});
    EXPECT_FALSE(host.Run.Command().NoCancel);
    EXPECT_TRUE(host.Run.Command().SaveTo.isEmpty());
}

TEST_F(CommandRunTest, NothingToRunPointsAtTheDriveRootAndTheHelpIsOpenedForEachAsk) {
    RecordingHost host(messages);
    host.Directory = tree;
    EXPECT_EQ(
        host.Run
            .Run(command_run::ReadRunCommandLine({"-?", "-?"}, platform::SystemRegional(), probe),
                 false, QString())
            .ExitStatus(),
        0);
    EXPECT_EQ(host.Helps, 2);
    EXPECT_EQ(host.Pointed, QStringList{platform::DriveRoot(platform::DriveOf(probe, tree))});
    EXPECT_TRUE(host.Walks.empty());
}

TEST_F(CommandRunTest, ASilentWorkingDirectoryIsToldFirst) {
    RecordingHost host(messages);
    const command_run::RunOutcome outcome = host.Run.Run(
        command_run::ReadRunCommandLine(With({"-VOUT", "TREE"}), platform::SystemRegional(), probe),
        true, tree);
    EXPECT_EQ(outcome.ExitStatus(), 1);
    ASSERT_FALSE(messages.Calls.empty());
    EXPECT_EQ(messages.Texts().front(),
              QStringLiteral("Cannot Access Drive ") + platform::DriveOf(probe, tree) + ".");
    EXPECT_EQ(host.Walks.size(), 1u);
}

TEST_F(CommandRunTest, AResultsFileIsOpenedAndWrittenAgainWithoutAWalk) {
    RecordingHost walked(messages);
    ASSERT_EQ(walked.Run
                  .Run(command_run::ReadRunCommandLine(With({"-VOUT", "TREE"}),
                                                       platform::SystemRegional(), probe),
                       true, QString())
                  .ExitStatus(),
              0);
    const QString copy = dir.filePath("copy.qmf");
    RecordingHost opened(messages);
    ASSERT_EQ(opened.Run
                  .Run(command_run::ReadRunCommandLine({out, "-V" + copy},
                                                       platform::SystemRegional(), probe),
                       true, QString())
                  .ExitStatus(),
              0);
    EXPECT_TRUE(opened.Walks.empty());
    EXPECT_EQ(opened.Result.LastIndex(), walked.Result.LastIndex());
    EXPECT_TRUE(QFileInfo(copy).size() > 0);
}

// The reads of the files of a comparison (with another file or with the disk) and of a
// combine show the progress line that the read of a results file given as the path shows,
// with each file's name; every line is erased before the walk of the disk, which shows its
// own, and before the run ends.
TEST_F(CommandRunTest, TheReadsOfComparisonsAndCombinesShowTheirProgress) {
    using namespace std::chrono_literals;
    const QString sub = dir.filePath("sub.qmf");
    for (const QStringList& walk : {With({"-VOUT", "TREE"}), {"-V" + sub, tree + "/sub"}}) {
        RecordingHost walked(messages);
        ASSERT_EQ(walked.Run
                      .Run(command_run::ReadRunCommandLine(walk, platform::SystemRegional(), probe),
                           true, QString())
                      .ExitStatus(),
                  0);
    }
    const QString result = "-V" + dir.filePath("result.qmf");
    const struct {
        QStringList Arguments;
        QStringList Read;  // the files named on the line, in turn
        std::size_t Walks;
    } cases[] = {
        {{out, result}, {out}, 0},
        {{"-C" + out, "-C" + sub, result}, {out, sub}, 0},
        {{"-C" + out, result}, {out}, 1},
        {{"--combine=" + out, sub, result}, {out, sub}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        RecordingHost host(messages);
        // Each look at the clock finds it 0.6 s later, so that every read's watch draws.
        std::chrono::steady_clock::time_point now{};
        std::vector<std::pair<std::string, std::size_t>> written;  // and the walks before it
        host.Terminal = command_run::ProgressTerminal{
            [&](std::string_view text) { written.emplace_back(text, host.Walks.size()); },
            [&now] { return now += 600ms; }, [] { return 1000; }};
        ASSERT_EQ(host.Run
                      .Run(command_run::ReadRunCommandLine(c.Arguments, platform::SystemRegional(),
                                                           probe),
                           true, QString())
                      .ExitStatus(),
                  0);
        EXPECT_EQ(host.Walks.size(), c.Walks);
        QStringList named;
        for (const auto& [text, walks] : written) {
            EXPECT_EQ(walks, 0u) << text;
            const std::size_t at = text.find(" read  ");
            if (at == std::string::npos) continue;
            std::string name = text.substr(at + 7);
            name.erase(name.find_last_not_of(' ') + 1);
            if (named.isEmpty() || named.back() != QFile::decodeName(name.c_str()))
                named << QFile::decodeName(name.c_str());
        }
        EXPECT_EQ(named.join('\n').toStdString(), c.Read.join('\n').toStdString());
        ASSERT_FALSE(written.empty());
        const std::string& last = written.back().first;
        EXPECT_TRUE(last.size() > 2 && last.front() == '\r' && last.back() == '\r' &&
                    last.find_first_not_of(' ', 1) == last.size() - 1)
            << last;
    }
}

}  // namespace
