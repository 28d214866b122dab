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
void Run(const QString& program, QStringList arguments) {
    ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
        << program.toStdString() << " is missing; scripts/setup installs it";
    QString command = program;
    if (::geteuid() == 0) {
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--bounding-set=-dac_override,-dac_read_search"));
        command = QStringLiteral("setpriv");
    }
    QProcess process;
    process.start(command, arguments);
    ASSERT_TRUE(process.waitForFinished(kTimeLimitMs)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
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

void Gzip(const QString& file) {
    Run(QStringLiteral("gzip"), {QStringLiteral("-k"), QStringLiteral("-f"), file});
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".gz")));
}

}  // namespace testing_support
