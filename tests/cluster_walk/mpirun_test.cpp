// quillmere-mpi run by mpirun, against quillmere on the same tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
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
    QString Out;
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
    run.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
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

// --help and --version are answered once, by the first process, and the run ends well.
TEST_F(MpiRunTest, HelpAndVersionAreAnsweredOnceWithSuccess) {
    for (const QString& info : {QStringLiteral("--version"), QStringLiteral("--help")}) {
        const RunEnd run = RunToEnd(QStringLiteral("mpirun"),
                                    MpiRun(3) << kBuild + QStringLiteral("/quillmere-mpi") << info);
        EXPECT_EQ(run.ExitCode, 0) << info.toStdString() << run.Err.toStdString();
        EXPECT_EQ(run.Out.count(info == QLatin1String("--help") ? QStringLiteral("Usage:")
                                                                : QStringLiteral("Quillmere ")),
                  1)
            << run.Out.toStdString();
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

// A process's environment, one entry a line.
QList<QByteArray> EnvironmentOf(pid_t pid) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly)) return {};
    return environ.readAll().split('\0');
}

pid_t ParentOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toInt() : 0;
}

// The processes whose environment holds entry.
QList<pid_t> ProcessesWith(const QByteArray& entry) {
    QList<pid_t> found;
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = name.toInt(&number);
        if (number && EnvironmentOf(pid).contains(entry)) found << pid;
    }
    return found;
}

// The process of rank `rank` among those holding entry: the one that mpirun's child (the
// shell that keeps its status) started, not a worker it forked; 0 when there is none yet.
pid_t FindRank(const QByteArray& entry, qint64 mpirun, int rank) {
    const QByteArray rankEntry = "OMPI_COMM_WORLD_RANK=" + QByteArray::number(rank);
    for (const pid_t pid : ProcessesWith(entry))
        if (ParentOf(ParentOf(pid)) == mpirun && EnvironmentOf(pid).contains(rankEntry)) return pid;
    return 0;
}

// True when process pid holds a directory below path open: it is walking a share there.
bool Reads(pid_t pid, const QString& path) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
        if (target.startsWith(path + QLatin1Char('/'))) return true;
    }
    return false;
}

// A rank that dies in the middle of its share ends the run with the program's own message,
// naming the rank and its host, and the error status on every rank left; no results file
// is written and no process of the run is left: rank 0 tells of a rank it lost, the ranks
// left tell of rank 0. mpirun is told to keep the job running when a process dies, as it
// does not by default (it would end every rank itself before they see the loss), and each
// rank's status is kept by the shell that starts it (mpirun's own is 0 then).
TEST_F(MpiRunTest, ARankThatDiesEndsTheRunWithItsOwnMessage) {
    // Large directories, so that the rank killed is in the middle of one.
    const std::string wide = tmp_.filePath(QStringLiteral("wide")).toStdString();
    testing_support::MakeDir(wide);
    const testing_support::SmallTmpfs memory(wide, 64L << 20);
    for (int d = 0; d < 16; ++d) {
        const std::string dir = wide + "/d" + std::to_string(d);
        testing_support::MakeDir(dir);
        for (int f = 0; f < 5000; ++f) {
            const std::string name = dir + "/f" + std::to_string(f);
            const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << name;
            ::close(fd);
        }
    }
    const QString host = QRegularExpression::escape(QSysInfo::machineHostName());
    const struct {
        int Victim;
        QString Told;  // a pattern
    } deaths[] = {
        {1, QStringLiteral(
                "(^|\\n)Error: Rank 1 \\(on host %1\\) has said nothing for 2 seconds: it has "
                "died, or its host or the network to it is lost\\. The walk has been "
                "stopped, and no results file is written\\.\\n")
                .arg(host)},
        {0, QStringLiteral(
                "(^|\\n)quillmere-mpi: rank [12] \\(on host %1\\) has heard nothing from rank 0 "
                "\\(on host %1\\) for 2 seconds: it has died, or its host or the "
                "network to it is lost\\. No results file is written\\.\\n")
                .arg(host)},
    };
    for (const auto& death : deaths) {
        SCOPED_TRACE(death.Victim);
        const QString out = File("killed.qmf");
        const QString statusDir = File("status") + QString::number(death.Victim);
        ASSERT_TRUE(QDir().mkpath(statusDir));
        const QByteArray marker = "QUILLMERE_TEST_RUN=" + QFile::encodeName(statusDir);
        QProcess process;
        QProcessEnvironment environment = Batch();
        environment.insert(QStringLiteral("QUILLMERE_MPI_THREADS"), QStringLiteral("0"));
        environment.insert(QStringLiteral("QUILLMERE_MPI_SILENCE"), QStringLiteral("2"));
        environment.insert(QStringLiteral("QUILLMERE_TEST_RUN"), statusDir);
        environment.insert(QStringLiteral("STATUS_DIR"), statusDir);
        process.setProcessEnvironment(environment);
        process.start(
            QStringLiteral("mpirun"),
            MpiRun(3) << QStringLiteral("--mca") << QStringLiteral("orte_enable_recovery")
                      << QStringLiteral("1") << QStringLiteral("/bin/sh") << QStringLiteral("-c")
                      << QStringLiteral(
                             R"("$0" "$@"; echo $? >"$STATUS_DIR/$OMPI_COMM_WORLD_RANK")")
                      << kBuild + QStringLiteral("/quillmere-mpi") << QStringLiteral("-V") + out
                      << QStringLiteral("-X") << QString::fromStdString(wide));
        ASSERT_TRUE(process.waitForStarted());
        // The victim is held still while it reads a directory of the tree, and killed only
        // when it is seen to hold one open once held: the walk cannot end without its share.
        // It is past MPI's start-up by then: a rank killed during it can leave mpirun itself
        // locked in its own finalize (PMIx's server), which is none of the program's doing.
        const QString top = QString::fromStdString(wide);
        pid_t victim = 0;
        bool held = false;
        QElapsedTimer clock;
        clock.start();
        while (!held && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
            if (!victim) victim = FindRank(marker, process.processId(), death.Victim);
            if (!victim || !Reads(victim, top) || ::kill(victim, SIGSTOP) != 0) continue;
            held = Reads(victim, top);
            if (!held) ::kill(victim, SIGCONT);
        }
        ASSERT_TRUE(held) << "the rank was never seen in the middle of a share";
        ASSERT_EQ(::kill(victim, SIGKILL), 0);
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError() +
                                                   process.readAllStandardOutput());
        EXPECT_TRUE(QRegularExpression(death.Told).match(err).hasMatch()) << err.toStdString();
        // No rank ended as if the walk had been done (one that another's end of the run
        // killed may have no status); rank 0, when it lived, ended with the error status.
        QMap<int, QByteArray> statuses;
        for (const QString& rank : QDir(statusDir).entryList(QDir::Files)) {
            QFile status(statusDir + QLatin1Char('/') + rank);
            ASSERT_TRUE(status.open(QIODevice::ReadOnly));
            statuses[rank.toInt()] = status.readAll().trimmed();
        }
        EXPECT_EQ(statuses.value(death.Victim), "137");
        for (auto at = statuses.begin(); at != statuses.end(); ++at)
            EXPECT_NE(at.value(), "0") << "rank " << at.key();
        if (death.Victim != 0) {
            EXPECT_EQ(statuses.value(0), "1") << err.toStdString();
        }
        EXPECT_FALSE(QFile::exists(out));
        // Nor a temporary file of the writer beside it.
        EXPECT_EQ(QDir(tmp_.path()).entryList({QStringLiteral("killed*")}).size(), 0);
        EXPECT_TRUE(ProcessesWith(marker).isEmpty());
    }
}

}  // namespace
