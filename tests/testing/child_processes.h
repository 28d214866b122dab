#pragma once
// The processes whose parent is this test process, read from /proc.

#include <sys/types.h>

#include <QByteArray>
#include <vector>

namespace testing_support {

struct ChildProcess {
    pid_t Pid;
    char State;  // as /proc/PID/stat has it: 'Z' for one that ended and was not reaped
    QByteArray Name;
};

std::vector<ChildProcess> ChildrenOfThisProcess();

}  // namespace testing_support
