#pragma once
// Points XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary folder for one test and puts
// them back afterwards.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace setup_testing {

class TemporaryMenuHome {
public:
    TemporaryMenuHome() : data_(Save("XDG_DATA_HOME")), config_(Save("XDG_CONFIG_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(Data()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
    }
    ~TemporaryMenuHome() {
        Restore("XDG_DATA_HOME", data_);
        Restore("XDG_CONFIG_HOME", config_);
    }

    QString Data() const { return dir_.filePath("data"); }
    QString Config() const { return dir_.filePath("config"); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Reads a file below the temporary folder; empty when it is missing.
    QByteArray Read(const QString& relative) const {
        QFile file(dir_.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Makes the data folder unusable: a plain file where it should be.
    void BlockData() const {
        QFile file(Data());
        file.open(QIODevice::WriteOnly);
    }

private:
    struct Saved {
        bool Set;
        QByteArray Value;
    };
    static Saved Save(const char* name) { return {qEnvironmentVariableIsSet(name), qgetenv(name)}; }
    static void Restore(const char* name, const Saved& saved) {
        if (saved.Set) {
            qputenv(name, saved.Value);
        } else {
            qunsetenv(name);
        }
    }

    QTemporaryDir dir_;
    Saved data_;
    Saved config_;
};

}  // namespace setup_testing
