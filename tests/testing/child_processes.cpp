/*
 * Scans /proc and keeps each process whose stat line names this process as its parent.
 */
#include "child_processes.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

namespace testing_support {

std::vector<ChildProcess> ChildrenOfThisProcess() {
    std::vector<ChildProcess> children;
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        // A process reaped since the listing was made has no stat left to open.
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "PID (NAME) STATE PPID ...", where NAME may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        // For "12 (a) b) Z 7", skipping the last parenthesis and its blank leaves "Z", the state,
        // then "7", the parent.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self && !fields[0].isEmpty())
            children.push_back({pid.toInt(), fields[0][0], line.mid(open + 1, close - open - 1)});
    }
    return children;
}

}  // namespace testing_support
