// The public program links Qt Core alone: a run that shows no window never loads a GUI
// library or a platform plugin. (That a print still reaches the window program, the print
// runs of the batch and script tests show.)
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <tuple>

#include "../testing/fixture_files.h"
#include "quillmere_process.h"

namespace {

const QStringList kGuiLibraries = {"libQt6Gui",     "libQt6Widgets", "libQt6PrintSupport",
                                   "libfontconfig", "libX11",        "libEGL",
                                   "libxcb",        "qoffscreen"};

QString ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(WindowProgram, TheProgramLinksNoGuiLibrary) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {"-d", QStringLiteral(QM_BUILD_DIR "/quillmere")});
    ASSERT_TRUE(readelf.waitForFinished());
    const QString needed = QString::fromUtf8(readelf.readAllStandardOutput());
    EXPECT_TRUE(needed.contains(QLatin1String("libQt6Core.so"))) << needed.toStdString();
    for (const QString& gui : kGuiLibraries)
        EXPECT_FALSE(needed.contains(gui)) << gui.toStdString();
}

// The run is caught while it waits for its export on standard input, after everything it
// loads has been loaded; then the export is given and it ends as a batch run does.
TEST(WindowProgram, ABatchRunMapsNoGuiLibraryWhileItWorks) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tree")));
    testing_support::MakeFile(dir.filePath("tree/one"), 5000);
    const e2e::RunOutcome exported = e2e::RunQuillmere({"--export=-", dir.filePath("tree")});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Err.toStdString();

    QProcess run;
    run.setProcessEnvironment(e2e::NoDisplayEnvironment());
    run.start(QStringLiteral(QM_BUILD_DIR "/quillmere"), {"--format=csv", "-"});
    ASSERT_TRUE(run.waitForStarted());
    const QString proc = QStringLiteral("/proc/%1/").arg(run.processId());
    // Reading (system call 0) from descriptor 0.
    QElapsedTimer waited;
    waited.start();
    while (!ReadAll(proc + "syscall").startsWith(QLatin1String("0 0x0 ")) &&
           waited.elapsed() < 20000)
        QThread::msleep(5);
    ASSERT_TRUE(ReadAll(proc + "syscall").startsWith(QLatin1String("0 0x0 ")))
        << "the run never read its standard input";
    const QString maps = ReadAll(proc + "maps");
    EXPECT_TRUE(maps.contains(QLatin1String("libQt6Core.so")));
    for (const QString& gui : kGuiLibraries) EXPECT_FALSE(maps.contains(gui)) << gui.toStdString();

    run.write(exported.Out.toUtf8());
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished());
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(run.readAllStandardOutput().contains(QFile::encodeName(dir.filePath("tree/"))));
}

// Installed without quillmere-gui: the program alone, with no window program beside it or
// in a libexec folder above it.
TEST(WindowProgram, WithoutTheWindowsARunNeedingOneNamesThePackageAndOthersRunAsBatch) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin/tree")));
    const QString program = dir.filePath("bin/quillmere");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QM_BUILD_DIR "/quillmere"), program));
    testing_support::MakeFile(dir.filePath("bin/tree/one"), 5000);
    QProcessEnvironment display = e2e::NoDisplayEnvironment();
    display.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));  // a window is asked for
    const auto run = [&](const QStringList& arguments) {
        QProcess p;
        p.setProcessEnvironment(display);
        p.start(program, arguments);
        EXPECT_TRUE(p.waitForFinished(30000));
        return std::tuple{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                          QString::fromUtf8(p.readAllStandardError())};
    };
    const QString tree = dir.filePath("bin/tree");
    for (const QStringList& window : {QStringList{tree}, QStringList{"-P", "-V/dev/null", tree}}) {
        SCOPED_TRACE(window.join(' ').toStdString());
        const auto [status, out, err] = run(window);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err,
                  "quillmere: this run shows a window, and the windows are not installed: "
                  "install the package quillmere-gui\n");
    }
    const auto [status, out, err] = run({"--format=csv", "-X", tree});
    EXPECT_EQ(status, 0) << err.toStdString();
    EXPECT_EQ(err, "");
    EXPECT_TRUE(out.startsWith("path,level,total_size")) << out.toStdString();
}

}  // namespace
