// An exclude file is read once in a run, whatever it is: a file, a FIFO, standard input, a
// process substitution, also when the run goes on in the window program. A shell starts
// each run, as a user's would, and the test waits for the end of its output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "../testing/fixture_files.h"
#include "quillmere_process.h"

namespace {

class ExcludeFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath("tree/keep") && QDir(dir_.path()).mkpath("tree/skip"));
        testing_support::MakeFile(dir_.filePath("tree/keep/file"), 7);
        testing_support::MakeFile(dir_.filePath("tree/skip/file"), 5);
    }
    struct Shell {
        int ExitCode;
        QByteArray Out;
        QByteArray Err;
    };
    // script runs with $0 the program, $1 the tree, $2 a free name, $3 a PDF to print to.
    Shell Run(const QString& script) const {
        QProcess shell;
        shell.setProcessEnvironment(e2e::NoDisplayEnvironment());
        shell.start("/bin/bash",
                    {"-c", script, QStringLiteral(QM_BUILD_DIR "/quillmere"), dir_.filePath("tree"),
                     dir_.filePath("free"), dir_.filePath("out.pdf")});
        shell.closeWriteChannel();
        EXPECT_TRUE(shell.waitForFinished(30000)) << "the run hung: " << script.toStdString();
        return {shell.exitCode(), shell.readAllStandardOutput(), shell.readAllStandardError()};
    }
    QTemporaryDir dir_;
};

TEST_F(ExcludeFileTest, EveryKindOfFileIsReadOnce) {
    for (
        const char* script : {
            R"(exec "$0" --format=csv --exclude-from=<(echo skip) "$1")",
            R"(echo skip | exec "$0" --format=csv --exclude-from=/dev/stdin "$1")",
            R"(mkfifo "$2" && { echo skip > "$2" & } && exec "$0" --format=csv --exclude-from "$2" "$1")",
            // Printed too, by the window program, which the program starts in its place.
            R"(QUILLMERE_PRINT_TO="$3" exec "$0" -P --format=csv --exclude-from=<(echo skip) "$1")",
        }) {
        const Shell run = Run(QLatin1String(script));
        EXPECT_EQ(run.ExitCode, 0) << script << run.Err.toStdString();
        EXPECT_TRUE(run.Out.contains("/keep/,2,7,7,1,1,0\n")) << script << run.Out.toStdString();
        EXPECT_TRUE(run.Out.contains("/skip/,2,0,0,0,0,0\n")) << script << run.Out.toStdString();
        QFile::remove(dir_.filePath("free"));
    }
}

TEST_F(ExcludeFileTest, ANulInALineIsAUsageMistakeNamingTheFileAndTheLine) {
    const Shell run = Run(R"(printf 'a\nb\0c\n' > "$2" && exec "$0" --exclude-from="$2" "$1")");
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "quillmere: the exclude file '" + QFile::encodeName(dir_.filePath("free")) +
                           "' holds a NUL in line 2\n"
                           "Try 'quillmere --help' for more information.\n");
    EXPECT_TRUE(run.Out.isEmpty());
}

}  // namespace
