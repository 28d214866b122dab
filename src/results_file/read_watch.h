#pragma once
// How far a read of a results file or an export has come, for whoever shows its progress.

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>

namespace results_file {

// Called as the read goes on, with the bytes read from the file so far (before any
// gzip is undone); empty: nobody watches.
using ReadWatch = std::function<void(std::int64_t bytesRead)>;

// Makes the watch of the read of one file, kept while that read lasts; empty: nobody
// watches the reads.
using ReadWatcher = std::function<ReadWatch(const QString& file)>;

// The watch watcher makes for the read of file (none when watcher is empty).
ReadWatch WatchOf(const ReadWatcher& watcher, const QString& file);

// A device that reads from another one (open for reading, sequential or not), as read
// asks, and tells watch each time what it has read in all. Opened for reading at once.
class WatchedInput : public QIODevice {
public:
    WatchedInput(QIODevice& source, ReadWatch watch);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& source_;
    ReadWatch watch_;
    std::int64_t read_ = 0;
};

}  // namespace results_file
