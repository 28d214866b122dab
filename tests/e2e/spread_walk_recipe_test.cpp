// doc/spread-walk.md's recipe for walking subtrees in separate jobs and combining them, run
// as the note writes it, on a small tree in place of /lustre: the combined result lists
// what one walk of the whole tree lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "quillmere_process.h"

namespace {

// The command lines of the note's block after `after`, comments left out.
QStringList RecipeAfter(const QString& after) {
    QFile note(QStringLiteral(QM_SOURCE_DIR "/doc/spread-walk.md"));
    EXPECT_TRUE(note.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(note.readAll());
    const qsizetype from = text.indexOf(after);
    EXPECT_GE(from, 0);
    QStringList commands;
    bool inBlock = false;
    for (const QString& line : text.mid(from).split('\n')) {
        if (line.startsWith("    ")) {
            inBlock = true;
            if (!line.trimmed().startsWith('#')) commands << line.trimmed();
        } else if (inBlock) {
            break;
        }
    }
    return commands;
}

TEST(SpreadWalkRecipe, TheSubtreesCombinedListAsOneWalk) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lustre = dir.filePath("lustre");
    for (const char* d : {"proj/a/x", "proj/b", "other"}) ASSERT_TRUE(QDir(lustre).mkpath(d));
    for (const auto& [name, size] :
         {std::pair{"proj/a/x/f", 100}, {"proj/b/g", 5000}, {"other/h", 7}, {"proj/top", 3}}) {
        QFile f(lustre + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
    }
    const QStringList commands = RecipeAfter("Without MPI, an array job");
    ASSERT_EQ(commands.size(), 4) << commands.join('\n').toStdString();
    for (QString command : commands) {
        SCOPED_TRACE(command.toStdString());
        ASSERT_TRUE(command.startsWith("quillmere "));
        command.replace("/lustre", lustre);
        command.replace(0, 9, QStringLiteral(QM_BUILD_DIR "/quillmere"));
        QProcess run;
        run.setWorkingDirectory(dir.path());
        run.setProcessEnvironment(e2e::NoDisplayEnvironment());
        run.start("/bin/sh", {"-c", command});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    const e2e::RunOutcome combined =
        e2e::RunQuillmere({"--format=csv", "-X", dir.filePath("all.qmf")});
    const e2e::RunOutcome walked = e2e::RunQuillmere({"--format=csv", "-X", lustre});
    ASSERT_EQ(combined.ExitCode, 0) << combined.Err.toStdString();
    EXPECT_EQ(combined.Out, walked.Out);
    EXPECT_TRUE(combined.Out.contains(lustre + "/proj/,2,5103,3,3,1,0\n"))
        << combined.Out.toStdString();
}

}  // namespace
