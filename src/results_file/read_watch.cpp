/*
 * Passes each read on to another device and tells the watch the running total whenever bytes came;
 * end of data and errors reach the caller without a report.
 */
#include "results_file/read_watch.h"

#include <utility>

namespace results_file {

ReadWatch WatchOf(const ReadWatcher& watcher, const QString& file) {
    return watcher ? watcher(file) : ReadWatch();
}

WatchedInput::WatchedInput(QIODevice& source, ReadWatch watch)
    : source_(source), watch_(std::move(watch)) {
    open(QIODevice::ReadOnly);
}

qint64 WatchedInput::readData(char* data, qint64 maxSize) {
    const qint64 got = source_.read(data, maxSize);
    if (got > 0) {
        read_ += got;
        if (watch_) watch_(read_);
    }
    return got;
}

}  // namespace results_file
