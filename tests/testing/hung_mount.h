#pragma once
// A FUSE file system that stops answering, or answers late (tests/testing/hung_fs.py),
// mounted at a folder for as long as it lives. Needs /dev/fuse, fuse3 and python3-fusepy; Mounted()
// tells whether the mount could be made here.

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace testing_support {

class HungMount {
public:
    enum class Kind {
        StatfsHangs,   // statfs never answers; the rest does, every directory empty
        Dies,          // answers ("sub" and "file" in its root) until Die(); then nothing
        ReadingFails,  // the reading of its root fails (EIO) after the first part, "sub"
    };
    HungMount(const QString& point, Kind kind)
        : HungMount(point, {QLatin1String(kind == Kind::Dies           ? "dies"
                                          : kind == Kind::ReadingFails ? "fails"
                                                                       : "statfs")}) {}
    // A read-only mirror of source that waits milliseconds before each answer.
    HungMount(const QString& point, const QString& source, int milliseconds)
        : HungMount(point, {QStringLiteral("delay"), QString::number(milliseconds), source}) {}
    ~HungMount() { End(); }
    HungMount(const HungMount&) = delete;
    HungMount& operator=(const HungMount&) = delete;

    static bool FuseHere() { return QFile::exists(QStringLiteral("/dev/fuse")); }
    bool Mounted() const {
        QFile info(QStringLiteral("/proc/self/mountinfo"));
        return info.open(QIODevice::ReadOnly) &&
               info.readAll().contains(' ' + QFile::encodeName(point_) + ' ');
    }
    // From now on the file system answers nothing (Kind::Dies).
    void Die() const {
        struct stat st {};
        ::stat(QFile::encodeName(point_ + QStringLiteral("/.die")).constData(), &st);
    }
    // The server killed, which ends every question still waiting on it, and the mount gone.
    void End() {
        if (fs_.state() == QProcess::NotRunning && !Mounted()) return;
        fs_.kill();
        fs_.waitForFinished();
        QProcess::execute(QStringLiteral("fusermount3"), {"-u", "-z", point_});
    }

private:
    HungMount(const QString& point, const QStringList& mode) : point_(point) {
        fs_.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(QM_SOURCE_DIR "/tests/testing/hung_fs.py"), point} << mode);
        QElapsedTimer waited;
        waited.start();
        while (!Mounted() && waited.elapsed() < 5000 && fs_.state() != QProcess::NotRunning)
            QThread::msleep(50);
    }

    QString point_;
    QProcess fs_;
};

}  // namespace testing_support
