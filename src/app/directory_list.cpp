#include "app/directory_list.h"

#include <QApplication>
#include <QDir>
#include <QFocusFrame>
#include <QStyle>
#include <QStyledItemDelegate>

#include "app/directory_list_model.h"
#include "platform/drives.h"
#include "platform/message_box.h"
#include "platform/name_text.h"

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

DirectoryList::DirectoryList(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                             QWidget* parent)
    : QListView(parent),
      boxes_(boxes),
      probe_(probe),
      model_(new DirectoryListModel(probe, style()->standardIcon(QStyle::SP_DirOpenIcon),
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
    connect(this, &QListView::activated, this, [this](const QModelIndex& index) {
        Activate(index.data(DirectoryListModel::kPathRole).toString());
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

// Activating the current directory reads it again: what was made or removed shows. A
// directory whose file system does not answer (a stale mount) is not gone into.
void DirectoryList::Activate(const QString& path) {
    bool answered = true;
    if (QDir::cleanPath(path) == directory_) {
        Relist();
        answered = model_->Listed();
    } else {
        answered = SetDirectory(path) != platform::PathAnswer::Silent;
    }
    if (!answered) {
        platform::MessageDlg(boxes_,
                             QStringLiteral("Cannot Access Drive ") +
                                 platform::DriveOf(probe_, path) + QLatin1Char('.'),
                             platform::MsgKind::Error, platform::MsgButtons::Ok);
    }
}

void DirectoryList::Refresh() {
    if (changed_) Relist();
}

void DirectoryList::Relist() {
    changed_ = false;
    Unwatch();
    model_->Unlist();
    if (isVisible()) ShowSubdirectories();
}

// A directory that cannot be watched (some network file systems) counts as changed at
// every refresh; so does one that was not read (its file system did not answer).
void DirectoryList::Watch() {
    Unwatch();
    if (paused_ || !isVisible()) {
        changed_ = true;
        return;
    }
    if (!watcher_.addPath(directory_)) changed_ = true;
}

void DirectoryList::Unwatch() {
    relistSoon_.stop();
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
}

void DirectoryList::PauseWatching() {
    paused_ = true;
    Unwatch();
    changed_ = true;
}

void DirectoryList::ResumeWatching() {
    paused_ = false;
    Refresh();
}

platform::PathAnswer DirectoryList::SetDirectory(const QString& path) {
    if (path.isEmpty()) return platform::PathAnswer::NotDirectory;
    const QString clean = platform::AbsolutePath(path);
    if (clean == directory_) return platform::PathAnswer::Directory;
    const platform::PathAnswer answer = platform::AskPathKind(probe_, clean);
    if (answer != platform::PathAnswer::Directory) return answer;
    directory_ = clean;
    Unwatch();
    changed_ = false;
    model_->SetDirectory(clean);
    setCurrentIndex(model_->index(model_->CurrentRow()));
    if (isVisible()) ShowSubdirectories();
    emit Changed();
    return answer;
}

void DirectoryList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    if (!model_->Listed()) {
        ShowSubdirectories();
    } else {
        Relist();  // it was not watched while hidden
    }
}

void DirectoryList::hideEvent(QHideEvent* event) {
    QListView::hideEvent(event);
    Unwatch();
}

// Read, then watched: a watch is put only on a directory whose file system has answered.
void DirectoryList::ShowSubdirectories() {
    if (!model_->ListSubdirectories()) {
        changed_ = true;
        return;
    }
    Watch();
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

}  // namespace app
