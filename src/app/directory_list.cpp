#include "app/directory_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>

namespace app {

namespace {
constexpr int kPathRole = Qt::UserRole;
}

DirectoryList::DirectoryList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(12);
    setUniformRowHeights(true);
    // Every line is always open; the indentation alone shows the levels.
    setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { SetDirectory(item->data(0, kPathRole).toString()); });
}

bool DirectoryList::SetDirectory(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == directory_) return true;
    directory_ = clean;
    Fill();
    emit Changed();
    return true;
}

void DirectoryList::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    auto* current = new QTreeWidgetItem(this, QStringList(QStringLiteral("/")));
    current->setIcon(0, open);
    current->setData(0, kPathRole, QStringLiteral("/"));
    QString path;
    for (const QString& part : directory_.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        current = new QTreeWidgetItem(current, QStringList(part));
        current->setIcon(0, open);
        current->setData(0, kPathRole, path);
    }

    const QDir dir(directory_);
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& name : children) {
        auto* child = new QTreeWidgetItem(current, QStringList(name));
        child->setIcon(0, closed);
        child->setData(0, kPathRole, dir.filePath(name));
    }
    expandAll();
    setCurrentItem(current);
    scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

}  // namespace app
