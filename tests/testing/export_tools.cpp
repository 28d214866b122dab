#include "export_tools.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <vector>

namespace testing_support {

namespace {

// Runs program with arguments; under root without the power to read past permissions,
// which a child would otherwise get back when it starts.
QByteArray Run(const QString& program, QStringList arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing; scripts/setup installs it";
        return {};
    }
    QStringList command{program};
    command << arguments;
    if (::geteuid() == 0) {
        command.prepend(QStringLiteral("--bounding-set=-dac_override,-dac_read_search"));
        command.prepend(QStringLiteral("setpriv"));
    }
    // fork and exec rather than QProcess: ThreadSanitizer follows a plain fork, but after
    // QProcess's way of starting a child it loses this thread's locks and reports races in
    // every threaded walk that runs later in the process.
    std::vector<QByteArray> bytes;
    for (const QString& a : command) bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) {
        ADD_FAILURE() << "no pipe for " << program.toStdString();
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    QByteArray output;
    char buffer[65536];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            output.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child) << program.toStdString();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << program.toStdString() << " ended with status " << status;
    return output;
}

}  // namespace

void MakeExport(ExportTool tool, const std::string& root, const QString& file) {
    const QString tree = QFile::decodeName(QByteArray::fromStdString(root));
    if (tool == ExportTool::Ncdu) {
        Run(QStringLiteral("ncdu"), {QStringLiteral("--ignore-config"), QStringLiteral("-0"),
                                     QStringLiteral("-x"), QStringLiteral("-o"), file, tree});
    } else {
        Run(QStringLiteral("gdu"), {QStringLiteral("-n"), QStringLiteral("-p"),
                                    QStringLiteral("-x"), QStringLiteral("-o"), file, tree});
    }
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
}

std::map<std::string, std::int64_t> DiskUsage(const std::string& root, bool separate,
                                              bool apparent) {
    QStringList arguments{QStringLiteral("-x"), QStringLiteral("-B1"),
                          separate ? QStringLiteral("-S") : QStringLiteral("-s")};
    if (apparent) arguments << QStringLiteral("--apparent-size");
    arguments << QFile::decodeName(QByteArray::fromStdString(root));
    std::map<std::string, std::int64_t> sizes;
    // Lines of "bytes<TAB>path"; a path below root begins with root and "/".
    for (const QByteArray& line : Run(QStringLiteral("du"), arguments).split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) continue;
        const std::string path = line.mid(tab + 1).toStdString();
        sizes[path.size() > root.size() ? path.substr(root.size() + 1) : std::string()] =
            line.left(tab).toLongLong();
    }
    return sizes;
}

void Gzip(const QString& file) {
    Run(QStringLiteral("gzip"), {QStringLiteral("-k"), QStringLiteral("-f"), file});
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".gz")));
}

}  // namespace testing_support
