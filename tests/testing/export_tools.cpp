#include "export_tools.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace testing_support {

namespace {

constexpr int kTimeLimitMs = 60000;

// Runs program with arguments; under root without the power to read past permissions,
// which a child would otherwise get back when it starts.
QByteArray Run(const QString& program, QStringList arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing; scripts/setup installs it";
        return {};
    }
    QString command = program;
    if (::geteuid() == 0) {
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--bounding-set=-dac_override,-dac_read_search"));
        command = QStringLiteral("setpriv");
    }
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(kTimeLimitMs)) {
        ADD_FAILURE() << program.toStdString() << " did not end";
        return {};
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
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
