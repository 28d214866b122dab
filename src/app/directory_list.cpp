#include "app/directory_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include "app/directory_list_model.h"

namespace app {

namespace {

constexpr int kIndentation = 12;  // pixels per level

// Draws a line indented by its level, as a tree draws nested lines.
class IndentedLines : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + Indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(index), 0);
    }

private:
    static int Indent(const QModelIndex& index) {
        return kIndentation * index.data(DirectoryListModel::kLevelRole).toInt();
    }
};

}  // namespace

DirectoryList::DirectoryList(QWidget* parent)
    : QListView(parent),
      model_(new DirectoryListModel(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                    style()->standardIcon(QStyle::SP_DirClosedIcon), this)) {
    setModel(model_);
    setItemDelegate(new IndentedLines(this));
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        SetDirectory(index.data(DirectoryListModel::kPathRole).toString());
    });
}

bool DirectoryList::SetDirectory(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == directory_) return true;
    directory_ = clean;
    model_->SetDirectory(clean);
    setCurrentIndex(model_->index(model_->CurrentRow()));
    if (isVisible()) ShowSubdirectories();
    emit Changed();
    return true;
}

void DirectoryList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (!model_->Listed()) ShowSubdirectories();
}

void DirectoryList::ShowSubdirectories() {
    model_->ListSubdirectories();
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

}  // namespace app
