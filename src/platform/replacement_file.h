#pragma once
// The new content of a file, written beside it and put in its place whole: a file of no
// name in the target's folder (O_TMPFILE), or one of a made-up name where the file system
// has no such files, that replaces the target by one rename. Paths are taken as bytes
// (NameBytes), so a name that is not UTF-8 is the name written.

#include <QString>
#include <string>

namespace platform {

class ReplacementFile {
public:
    ReplacementFile() = default;
    // A file not put in place is removed (an unnamed one goes with its handle).
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the file beside target, open for writing: its handle (this object's, closed as
    // it goes), or -1 with errno set.
    [[nodiscard]] int Make(const QString& target);
    // Puts the file (its content already on the disk) at target, replacing what is there.
    // false with errno set: target is as it was.
    [[nodiscard]] bool PutInPlace();
    // Removes the file (target stays as it was); nothing when there is none.
    void Remove();

private:
    int fd_ = -1;
    bool unnamed_ = false;
    std::string target_;
    std::string named_;  // the made-up name while it is in the folder
};

}  // namespace platform
