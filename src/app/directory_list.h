#pragma once
// The directory list: the path from "/" down to the current directory, one indented line per
// level (open folders), then the subdirectories of the current directory (closed folders).
// Activating a line (double click or Enter) makes it the current directory, so the user goes
// up by activating an ancestor and down by activating a subdirectory. The subdirectories
// are read when the list is first shown with that directory, never while it is hidden.

#include <QListView>
#include <QString>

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

signals:
    void Changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSubdirectories();

    DirectoryListModel* model_;
    QString directory_;
};

}  // namespace app
