#pragma once
// The directory list: the path from "/" down to the current directory, one indented line per
// level (open folders), then the subdirectories of the current directory (closed folders).
// Activating a line (double click or Enter) makes it the current directory, so the user goes
// up by activating an ancestor and down by activating a subdirectory. The subdirectories
// are read when the list is first shown with that directory, never while it is hidden, and
// every look at the file system goes through the file-system probe. The directory is
// watched for changes only while the list is shown, once it has been read, and not while
// it is being walked.

#include <QFileSystemWatcher>
#include <QListView>
#include <QString>
#include <QTimer>

#include "platform/fs_probe.h"
#include "platform/message_box.h"

namespace app {

class DirectoryListModel;

class DirectoryList : public QListView {
    Q_OBJECT
public:
    // boxes: where the list tells a directory it cannot show; probe: where it asks the file
    // systems. Both outlive the list.
    DirectoryList(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                  QWidget* parent = nullptr);

    // The current directory: absolute and clean ("/" or "/home/me", no trailing "/").
    QString Directory() const { return directory_; }
    // Makes path the current directory and emits Changed when it differs: Directory. With
    // nothing changed: NotDirectory when path is not a directory, Silent when its file
    // system did not answer in time.
    platform::PathAnswer SetDirectory(const QString& path);
    // Reads the subdirectories anew when they may have changed since they were read: the
    // directory was seen to change, cannot be watched or was not watched. Now while the
    // list is shown, else when it is shown next.
    void Refresh();
    // While the directory is walked it is not watched (a watch would cost the walk of a
    // wide directory dearly); afterwards it is read again.
    void PauseWatching();
    void ResumeWatching();

signals:
    void Changed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Activate(const QString& path);
    void ShowSubdirectories();
    void Relist();
    void Watch();
    void Unwatch();

    platform::MessageResponder& boxes_;
    platform::ProbeSession& probe_;
    DirectoryListModel* model_;
    QString directory_;
    QFileSystemWatcher watcher_;
    bool changed_ = false;  // the directory changed (or was not watched) since it was read
    bool paused_ = false;   // the directory is being walked
    QTimer relistSoon_;     // a burst of changes is read once
};

}  // namespace app
