#pragma once
// A fixture tree that holds every kind of name and entry a walk and the disk usage tools
// meet: names with quotes, backslashes, control characters, bytes that are not UTF-8,
// capitals of the display rule and the longest name; empty, small, cluster-sized and sparse
// huge files and one written out; symbolic links to a file, a directory and nothing; a
// FIFO, a socket and hard links within and across directories; empty, deep, crowded and unreadable
// directories.

#include <string>

namespace testing_support {

class HostileTree {
public:
    // Makes the tree at root, a directory that does not exist yet. Fails the test when a
    // part cannot be made.
    explicit HostileTree(std::string root);
    // Removes the whole tree, names QTemporaryDir cannot remove included.
    ~HostileTree();
    HostileTree(const HostileTree&) = delete;
    HostileTree& operator=(const HostileTree&) = delete;

    const std::string& Root() const { return root_; }
    // A later state of the tree: a file grown, one added, a directory gone, two added.
    void Change() const;

private:
    void Make() const;
    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }

    std::string root_;
};

}  // namespace testing_support
