/*
 * Keeps the comparison's rows in two temporary files and defines their format: a row's fields,
 * then 'c' when another row follows or 'e' after the last. A file is written, flushed by Close,
 * and rewound by Reopen for reading, through one open handle.
 */
#include "results_file/compare_temps.h"

#include <QDir>
#include <array>

namespace results_file {

namespace {
constexpr std::array<const char*, 2> kTemplates = {"/TMPDSK01-XXXXXX", "/TMPDSK02-XXXXXX"};
constexpr std::size_t kMaxNameLength = 255;
}  // namespace

QIODevice* CompareTemps::Create(Which which) {
    auto file =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QLatin1String(kTemplates[which]));
    // QTemporaryFile creates with O_EXCL and mode 0600.
    if (!file->open()) return nullptr;
    files_[which] = std::move(file);
    // files_ keeps ownership: the pointer is good until Delete or a new Create for the same file.
    return files_[which].get();
}

bool CompareTemps::Close(Which which) {
    return files_[which] && files_[which]->flush();
}

QIODevice* CompareTemps::Reopen(Which which) {
    QTemporaryFile* file = files_[which].get();
    if (!file || !file->isOpen() || !file->seek(0)) return nullptr;
    return file;
}

void CompareTemps::Delete() {
    for (auto& f : files_) f.reset();  // QTemporaryFile removes its file
}

void RowWriter::Row(std::string_view name, std::int16_t level, std::int32_t ownFiles,
                    tally::SizeValue ownSize, std::uint8_t marks) {
    if (++rowsWritten_ > 0) out_.Byte('c');
    out_.UInt16(static_cast<std::uint16_t>(name.size()));
    out_.Bytes(name);
    out_.Int16(level);
    out_.Int32(ownFiles);
    out_.Size(ownSize);
    out_.Byte(static_cast<char>(marks));
}

bool RowWriter::Finish() {
    out_.Byte('e');
    return out_.Finish();
}

void RowReader::Next() {
    // The marker was read along with the row before, so the end is known one call ahead; Pending
    // still holds the last row.
    if (lastRowRead_) {
        exhausted_ = true;
        return;
    }
    std::uint16_t length = 0;
    char marker = 0;
    char marks = 0;
    // The length is checked before the name is read, so a damaged one cannot ask for more than 255
    // bytes.
    const bool whole = in_.UInt16(length) && length <= kMaxNameLength &&
                       in_.Bytes(Pending.Name, length) && in_.Int16(Pending.Level) &&
                       in_.Int32(Pending.OwnFiles) && in_.Size(Pending.OwnSize) &&
                       in_.Byte(marks) && in_.Byte(marker);
    Pending.Marks = static_cast<std::uint8_t>(marks);
    if (!whole) {
        failed_ = true;
        exhausted_ = true;
    }
    lastRowRead_ = !whole || marker != 'c';
}

}  // namespace results_file
