#pragma once
// Points the program's state folder ($XDG_STATE_HOME/quillmere) at a temporary folder while
// it lives, so that a test's recovery copies land there and nowhere else.

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/recovery_copy.h"

namespace testing_support {

class ScopedStateFolder {
public:
    ScopedStateFolder()
        : saved_(qgetenv("XDG_STATE_HOME")), had_(qEnvironmentVariableIsSet("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", QFile::encodeName(home_.path()));
    }
    ~ScopedStateFolder() {
        if (had_) {
            qputenv("XDG_STATE_HOME", saved_);
        } else {
            qunsetenv("XDG_STATE_HOME");
        }
    }
    ScopedStateFolder(const ScopedStateFolder&) = delete;
    ScopedStateFolder& operator=(const ScopedStateFolder&) = delete;

    QString Path() const { return platform::StateFolder(); }
    // The names in the state folder, sorted.
    QStringList Names() const { return QDir(Path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir home_;
    QByteArray saved_;
    bool had_;
};

}  // namespace testing_support
