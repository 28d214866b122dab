#pragma once
// The directory list: the path from "/" down to the current directory, one indented line per
// level (open folders), then the subdirectories of the current directory (closed folders).
// Activating a line (double click or Enter) makes it the current directory, so the user goes
// up by activating an ancestor and down by activating a subdirectory. The subdirectories
// are read when the list is first shown with that directory, never while it is hidden.

#include <QFileSystemWatcher>
#include <QListView>
#include <QString>
#include <QTimer>

namespace app {

class DirectoryListModel;

class DirectoryList : public QListView {
    Q_OBJECT
public:
    explicit DirectoryList(QWidget* parent = nullptr);

    // The current directory: absolute and clean ("/" or "/home/me", no trailing "/").
    QString Directory() const { return directory_; }
    // Makes path the current directory and emits Changed when it differs; false, with
    // nothing changed, when path is not a directory.
    bool SetDirectory(const QString& path);
    // Reads the subdirectories anew when they may have changed since they were read: the
    // directory was seen to change, or cannot be watched. Now while the list is shown,
    // else when it is shown next.
    void Refresh();

signals:
    void Changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSubdirectories();
    void Relist();
    void Watch();

    DirectoryListModel* model_;
    QString directory_;
    QFileSystemWatcher watcher_;
    bool changed_ = false;  // the directory changed (or cannot be watched) since it was read
    QTimer relistSoon_;     // a burst of changes is read once
};

}  // namespace app
