#pragma once
// The bytes of a disk usage export as they are read, a piece at a time: the file as it is,
// or inflated on the way when it is gzip-compressed (one or more gzip members, as gzip
// writes them, and zero padding after them, which gzip accepts), so that an export larger
// than memory can be read.

#include <QIODevice>
#include <cstddef>
#include <memory>

namespace results_file {

class ExportInput {
public:
    // Reads device from where it stands; gzip when its next bytes are the gzip magic.
    explicit ExportInput(QIODevice& device);
    ~ExportInput();
    ExportInput(const ExportInput&) = delete;
    ExportInput& operator=(const ExportInput&) = delete;

    // Up to n bytes into to; 0 at the end of the bytes (or where they can no longer be read).
    std::size_t Read(char* to, std::size_t n);
    // True once the bytes ended early: the device failed, or the compressed data is damaged
    // or cut short.
    bool Damaged() const { return damaged_; }

private:
    class Inflater;
    std::size_t ReadPlain(char* to, std::size_t n);

    QIODevice& device_;
    std::unique_ptr<Inflater> inflater_;
    bool damaged_ = false;
};

}  // namespace results_file
