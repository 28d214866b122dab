#include "app/directory_list.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusFrame>
#include <QStyle>
#include <QStyledItemDelegate>

#include "app/directory_list_model.h"
#include "platform/drives.h"
#include "platform/message_box.h"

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
    // The frame the style draws round the list has no mark of the focus: a focus frame does,
    // while the list has the focus.
    auto* focusFrame = new QFocusFrame(this);
    connect(qApp, &QApplication::focusChanged, focusFrame,
            [this, focusFrame](QWidget*, QWidget* now) {
                focusFrame->setWidget(now == this ? this : nullptr);
            });
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Activating the current directory reads it again: what was made or removed shows.
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        const QString path = index.data(DirectoryListModel::kPathRole).toString();
        // A directory whose file system does not answer (a stale mount) is not gone into.
        if (platform::AskDirectory(path) == platform::DirectoryAnswer::Silent) {
            platform::MessageDlg(
                QStringLiteral("Cannot Access Drive ") + platform::DriveOf(path) + QLatin1Char('.'),
                platform::MsgKind::Error, platform::MsgButtons::Ok);
            return;
        }
        if (QDir::cleanPath(path) == directory_) {
            Relist();
        } else {
            SetDirectory(path);
        }
    });
    constexpr int kQuietMs = 200;
    relistSoon_.setSingleShot(true);
    relistSoon_.setInterval(kQuietMs);
    connect(&relistSoon_, &QTimer::timeout, this, [this] { Refresh(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        changed_ = true;
        relistSoon_.start();
    });
}

void DirectoryList::Refresh() {
    if (changed_) Relist();
}

void DirectoryList::Relist() {
    changed_ = watcher_.directories().isEmpty();
    model_->Unlist();
    if (isVisible()) ShowSubdirectories();
}

// A directory that cannot be watched (some network file systems) counts as changed at
// every refresh.
void DirectoryList::Watch() {
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    changed_ = !watcher_.addPath(directory_);
}

bool DirectoryList::SetDirectory(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (clean == directory_) return true;
    directory_ = clean;
    Watch();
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
