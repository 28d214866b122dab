#pragma once
// The lines of the directory list: the path from "/" down to the current directory, then
// its subdirectories by name, case ignored. The subdirectories are read only when asked
// for, through the file-system probe, from the directory's entries without a look-up per
// entry, and kept as bytes; a line's text is made when it is shown, so a directory of
// 300,000 subdirectories costs a few megabytes and no stat per entry.

#include <QAbstractListModel>
#include <QIcon>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs_probe.h"

namespace app {

class DirectoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole;       // the line's directory
    static constexpr int kLevelRole = Qt::UserRole + 1;  // 0 for "/", 1 below it, ...

    // Reads directories in probe, which outlives the model.
    DirectoryListModel(platform::ProbeSession& probe, QIcon open, QIcon closed,
                       QObject* parent = nullptr);

    // Shows the path down to directory (absolute and clean), its subdirectories not read.
    void SetDirectory(const QString& directory);
    // Reads the subdirectories of the directory (and the links that lead to directories),
    // once after each SetDirectory; false, with nothing read, when its file system did not
    // answer in time. A reading that fails part way shows what was read.
    bool ListSubdirectories();
    // Forgets the subdirectories read, so that the next ListSubdirectories reads them anew.
    void Unlist();
    bool Listed() const { return listed_; }
    // The row of the current directory.
    int CurrentRow() const { return static_cast<int>(ancestors_.size()) - 1; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString Subdirectory(std::size_t k) const;
    void AddLinksToDirectories(platform::Subdirectories& read) const;

    const QIcon open_;
    const QIcon closed_;
    QString directory_;
    QStringList ancestors_;  // "/" and each part of the path down to the directory
    platform::ProbeSession& probe_;
    bool listed_ = false;
    std::string names_;                  // the subdirectories' names, each NUL-ended
    std::vector<std::uint32_t> starts_;  // where each begins in names_, in shown order
};

}  // namespace app
