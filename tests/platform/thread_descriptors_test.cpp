#include "platform/thread_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <future>
#include <thread>
#include <vector>

namespace {

ino_t InodeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

// A thread with a table of its own that opens a directory there and holds it open until
// it is let go.
class OwnTableThread {
public:
    explicit OwnTableThread(const QString& dir) {
        thread_ = std::thread([this, path = dir.toLocal8Bit()] {
            Thread = platform::ThisThread();
            Own = platform::UseOwnDescriptorTable();
            Fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ready_.set_value();
            letGo_.get_future().wait();
            if (Fd >= 0) platform::CloseDescriptor(Fd);
        });
        ready_.get_future().wait();
    }
    ~OwnTableThread() {
        letGo_.set_value();
        thread_.join();
    }
    OwnTableThread(const OwnTableThread&) = delete;
    OwnTableThread& operator=(const OwnTableThread&) = delete;

    pid_t Thread = 0;
    bool Own = false;
    int Fd = -1;

private:
    std::promise<void> ready_;
    std::promise<void> letGo_;
    std::thread thread_;
};

}  // namespace

TEST(ThreadDescriptors, ADirectoryOpenInAThreadsOwnTableIsOpenedAgainFromAnother) {
    if (!platform::OtherThreadsDescriptorsReachable()) GTEST_SKIP() << "no /proc";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const int here = ::open(tmp.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(here, 0);
    {
        const OwnTableThread worker(tmp.path());
        if (!worker.Own) GTEST_SKIP() << "the kernel gives a thread no table of its own";
        ASSERT_GE(worker.Fd, 0);
        const int reopened = platform::ReopenDirectoryOf(worker.Thread, worker.Fd);
        ASSERT_GE(reopened, 0);
        EXPECT_EQ(InodeOf(reopened), InodeOf(here));
        EXPECT_NE(reopened, worker.Fd) << "the number is of this thread's table";
        platform::CloseDescriptor(reopened);
        // What is not open there is not opened (that thread holds 0, 1, 2 and its own).
        EXPECT_LT(platform::ReopenDirectoryOf(worker.Thread, worker.Fd + 1), 0);
    }
    ::close(here);
}

TEST(ThreadDescriptors, AThreadOfItsOwnTableHoldsNothingOtherThreadsOpened) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK), 0);
    const OwnTableThread worker(tmp.path());
    if (!worker.Own) GTEST_SKIP() << "the kernel gives a thread no table of its own";
    // Once this thread closes the writing end, the reader sees the end of the pipe: the
    // worker holds no copy of it.
    ::close(pipeFds[1]);
    char byte = 0;
    EXPECT_EQ(::read(pipeFds[0], &byte, 1), 0);
    ::close(pipeFds[0]);
}

TEST(BatchedCloses, ClosesWhatWasAddedAndNothingBetween) {
    // Runs of numbers in and out of order, with descriptors between them kept open.
    struct Case {
        const char* Name;
        std::vector<int> Added;  // places among the descriptors opened, the rest kept
        int Opened;
    };
    const Case cases[] = {
        {"one", {0}, 1},
        {"a run backwards", {3, 2, 1, 0}, 4},
        {"runs around kept ones", {0, 1, 3, 4, 6}, 8},
        {"as many as it holds", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 17},
    };
    for (const Case& c : cases) {
        std::vector<int> fds;
        for (int k = 0; k < c.Opened; ++k) fds.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        std::vector<bool> added(fds.size(), false);
        {
            platform::BatchedCloses closes;
            for (const int k : c.Added) {
                closes.Add(fds[k]);
                added[k] = true;
            }
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            EXPECT_EQ(::fcntl(fds[k], F_GETFD) >= 0, !added[k]) << c.Name << ", descriptor " << k;
            if (!added[k]) ::close(fds[k]);
        }
    }
}
