// quillmere-mpi run by mpirun, against quillmere on the same tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "../testing/fixture_files.h"
#include "../testing/hostile_tree.h"
#include "../testing/small_tmpfs.h"

namespace {

const QString kBuild = QStringLiteral(QM_BUILD_DIR);

struct RunEnd {
    int ExitCode = -1;
    QString Err;
};

QProcessEnvironment Batch() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// mpirun's own switches: as root it must be allowed, and three ranks may outnumber the
// processors.
QStringList MpiRun(int ranks) {
    QStringList arguments{QStringLiteral("-n"), QString::number(ranks),
                          QStringLiteral("--oversubscribe")};
    if (::geteuid() == 0) arguments << QStringLiteral("--allow-run-as-root");
    return arguments;
}

// Runs program with arguments until it ends and its output pipes are at their end.
RunEnd RunToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(Batch());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    RunEnd run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A results file after its header's time and free space.
QByteArray Records(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().mid(22);
}

class MpiRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    QString Tree() const { return tmp_.filePath(QStringLiteral("tree")); }
    QString File(const char* name) const { return tmp_.filePath(QLatin1String(name)); }

    QTemporaryDir tmp_;
    testing_support::HostileTree tree_{tmp_.filePath(QStringLiteral("tree")).toStdString()};
};

// Three ranks write the results file of one process, byte for byte but the header's time
// and free space, with each kind of switch that changes what is counted or kept.
TEST_F(MpiRunTest, ThreeRanksWriteTheFileOfOneProcess) {
    const QList<QStringList> switches = {
        {},
        {QStringLiteral("-L4096"), QStringLiteral("-S")},
        {QStringLiteral("--disk-usage"), QStringLiteral("-F")},
        {QStringLiteral("-L512"), QStringLiteral("--exclude=c2*"),
         QStringLiteral("--exclude=deep/d/D/d"), QStringLiteral("-O8K")},
    };
    for (const QStringList& s : switches) {
        const QString one = File("one.qmf");
        const QString three = File("three.qmf");
        QFile::remove(one);
        QFile::remove(three);
        const RunEnd single = RunToEnd(
            kBuild + QStringLiteral("/quillmere"),
            QStringList(s) << QStringLiteral("-V") + one << QStringLiteral("-X") << Tree());
        ASSERT_EQ(single.ExitCode, 0) << single.Err.toStdString();
        const RunEnd spread =
            RunToEnd(QStringLiteral("mpirun"),
                     MpiRun(3) << kBuild + QStringLiteral("/quillmere-mpi") << s
                               << QStringLiteral("-V") + three << QStringLiteral("-X") << Tree());
        ASSERT_EQ(spread.ExitCode, 0) << spread.Err.toStdString();
        EXPECT_FALSE(Records(one).isEmpty());
        EXPECT_EQ(Records(three), Records(one)) << s.join(' ').toStdString();
    }
}

// quillmere-mpi makes the run without a window alone: a line that prints, opens the help
// window or names no output is refused, by every rank, before anything is walked.
TEST_F(MpiRunTest, WindowAndPrintSwitchesAreRefused) {
    const QString out = File("refused.qmf");
    const QList<QStringList> lines = {
        {QStringLiteral("-P"), QStringLiteral("-V") + out, QStringLiteral("-X"), Tree()},
        {QStringLiteral("-?"), QStringLiteral("-V") + out, QStringLiteral("-X"), Tree()},
        {QStringLiteral("-X"), Tree()},
    };
    for (const QStringList& line : lines) {
        const RunEnd run = RunToEnd(QStringLiteral("mpirun"),
                                    MpiRun(2) << kBuild + QStringLiteral("/quillmere-mpi") << line);
        EXPECT_NE(run.ExitCode, 0) << line.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("quillmere-mpi: ")) &&
                    run.Err.contains(QStringLiteral("Usage: mpirun")))
            << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// It links Qt Core and MPI, none of the window libraries.
TEST_F(MpiRunTest, LinksNoWindowLibrary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {kBuild + QStringLiteral("/quillmere-mpi")});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_TRUE(libraries.contains(QStringLiteral("libQt6Core")));
    EXPECT_TRUE(libraries.contains(QStringLiteral("libmpi")));
    for (const char* gui : {"libQt6Gui", "libQt6Widgets", "libQt6DBus", "libQt6PrintSupport"})
        EXPECT_FALSE(libraries.contains(QLatin1String(gui))) << gui;
}

// One directory of a million files, read by one rank while the others are idle, holds
// nobody up: the rank reading it is asked to split and gives at once what its share found
// and did not read, so the directory is the last its share reads. QUILLMERE_MPI_TIMELINE
// tells which rank held what; ranks have no scan threads, as when mpirun binds each to a
// core.
TEST_F(MpiRunTest, AMillionFileDirectoryIsTheLastItsShareReads) {
    const std::string top = tmp_.filePath(QStringLiteral("million")).toStdString();
    testing_support::MakeDir(top);
    // On a tmpfs where one can be mounted: a million files are made and gone far sooner.
    const testing_support::SmallTmpfs memory(top, 64L << 20);
    testing_support::MakeDir(top + "/a");
    testing_support::MakeDir(top + "/a/big");
    for (int f = 0; f < 1000000; ++f) {
        const std::string name = top + "/a/big/" + std::to_string(f);
        const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    for (int d = 0; d < 40; ++d) {
        const std::string dir = top + "/a/s" + std::to_string(d);
        testing_support::MakeDir(dir);
        testing_support::MakeDir(dir + "/sub");
        testing_support::MakeFile(dir + "/sub/f", d + 1);
    }
    const QString one = File("one.qmf");
    const QString three = File("three.qmf");
    const RunEnd single =
        RunToEnd(kBuild + QStringLiteral("/quillmere"),
                 {QStringLiteral("-V") + one, QStringLiteral("-X"), QString::fromStdString(top)});
    ASSERT_EQ(single.ExitCode, 0) << single.Err.toStdString();
    QProcess process;
    QProcessEnvironment environment = Batch();
    environment.insert(QStringLiteral("QUILLMERE_MPI_THREADS"), QStringLiteral("0"));
    environment.insert(QStringLiteral("QUILLMERE_MPI_TIMELINE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("mpirun"), MpiRun(3) << kBuild + QStringLiteral("/quillmere-mpi")
                                                      << QStringLiteral("-V") + three
                                                      << QStringLiteral("-X")
                                                      << QString::fromStdString(top));
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString timeline = QString::fromLocal8Bit(process.readAllStandardError());
    ASSERT_EQ(process.exitCode(), 0) << timeline.toStdString();
    EXPECT_EQ(Records(three), Records(one));
    const QRegularExpression back(QStringLiteral(
        R"(back from rank \d+: (\d+) directories read .*largest directory \((\d+) files\) is record (\d+))"));
    int holders = 0;
    for (const QString& line : timeline.split('\n')) {
        const QRegularExpressionMatch match = back.match(line);
        if (!match.hasMatch() || match.captured(2).toInt() != 1000000) continue;
        ++holders;
        EXPECT_EQ(match.captured(3).toInt(), match.captured(1).toInt() - 1) << line.toStdString();
    }
    EXPECT_EQ(holders, 1) << timeline.toStdString();
    std::fputs(qUtf8Printable(timeline), stdout);
}

// The rank of a process of the run, from its environment; -1 when it is none.
int RankOf(pid_t pid) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& entry : environ.readAll().split('\0'))
        if (entry.startsWith("OMPI_COMM_WORLD_RANK=")) return entry.mid(21).toInt();
    return -1;
}

// A quillmere-mpi process of rank `rank` below mpirun; 0 when there is none yet.
pid_t FindRank(qint64 mpirun, int rank) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[1].toLongLong() == mpirun &&
            text.contains("(quillmere-mpi)") && RankOf(pid) == rank)
            return pid;
    }
    return 0;
}

// True when process pid holds a directory below path open: it is walking there.
bool Reads(pid_t pid, const QString& path) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
        if (target.startsWith(path + QLatin1Char('/'))) return true;
    }
    return false;
}

// A rank that dies ends the run with a message and a failure status, and no results file
// is written.
TEST_F(MpiRunTest, ARankThatDiesLeavesNoResultsFile) {
    // A tree that keeps the walk busy for a moment.
    const std::string wide = tmp_.filePath(QStringLiteral("wide")).toStdString();
    testing_support::MakeDir(wide);
    for (int d = 0; d < 400; ++d) {
        const std::string dir = wide + "/d" + std::to_string(d);
        testing_support::MakeDir(dir);
        for (int f = 0; f < 50; ++f) testing_support::MakeFile(dir + "/f" + std::to_string(f), f);
    }
    const QString out = File("killed.qmf");
    QProcess process;
    QProcessEnvironment environment = Batch();
    environment.insert(QStringLiteral("QUILLMERE_MPI_THREADS"), QStringLiteral("0"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("mpirun"), MpiRun(3) << kBuild + QStringLiteral("/quillmere-mpi")
                                                      << QStringLiteral("-V") + out
                                                      << QStringLiteral("-X")
                                                      << QString::fromStdString(wide));
    ASSERT_TRUE(process.waitForStarted());
    // Rank 0 is held still once it reads the tree, so that the walk cannot be over before
    // rank 1 dies. Every rank is past MPI's start-up by then: a rank killed during it can
    // leave mpirun itself locked in its own finalize (PMIx's server), which is none of the
    // program's doing.
    const QString top = QString::fromStdString(wide);
    pid_t first = 0;
    pid_t victim = 0;
    bool held = false;
    QElapsedTimer clock;
    clock.start();
    while (!(held && victim) && clock.elapsed() < 30000 && process.state() == QProcess::Running) {
        if (!first) first = FindRank(process.processId(), 0);
        if (!victim) victim = FindRank(process.processId(), 1);
        if (first && !held && Reads(first, top)) held = ::kill(first, SIGSTOP) == 0;
    }
    ASSERT_TRUE(held) << "rank 0 never read the tree";
    ASSERT_NE(victim, 0) << "rank 1 never came";
    ASSERT_EQ(::kill(victim, SIGKILL), 0);
    ::kill(first, SIGCONT);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString err =
        QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput());
    EXPECT_NE(process.exitCode(), 0) << err.toStdString();
    // mpirun names the rank that died, or at least says the job was aborted (its notice of
    // the rank does not always come); a rank that sees the loss says so itself.
    EXPECT_TRUE(err.contains(QStringLiteral("rank 1")) ||
                err.contains(QStringLiteral("the job has been aborted")) ||
                err.contains(QStringLiteral("lost contact")))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    // Nor a temporary file of the writer beside it.
    EXPECT_EQ(QDir(tmp_.path()).entryList({QStringLiteral("killed*")}).size(), 0);
}

}  // namespace
