#include "platform/widgets/help_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/help.h"
#include "platform/manual.h"
#include "platform/message_box.h"

namespace platform {

HelpWindow::HelpWindow(Desktop& desktop, QWidget* parent)
    : QWidget(parent, Qt::Window), desktop_(desktop) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Quillmere Help"));
    setAttribute(Qt::WA_QuitOnClose, false);  // an open help window keeps no program running
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    resize(std::min(1040, room.width()), std::min(720, room.height()));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildBar());
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setAccessibleName(QStringLiteral("Help page"));
    browser_->setOpenExternalLinks(true);
    // Long command lines wrap at the page's edge instead of widening the page.
    browser_->document()->setDefaultStyleSheet(QStringLiteral("pre { white-space: pre-wrap; }"));
    layout->addWidget(browser_, 1);
    browser_->viewport()->installEventFilter(this);
    browser_->installEventFilter(this);
    ConnectBar();
    AddKeys();
}

QHBoxLayout* HelpWindow::BuildBar() {
    auto* bar = new QHBoxLayout;
    auto add = [this, bar](const char* text, const char* name, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    backButton_ = add("&Back", "backButton", QStringLiteral("Back to the page before (Alt+Left)"));
    forwardButton_ = add("&Forward", "forwardButton", QStringLiteral("Forward again (Alt+Right)"));
    contentsButton_ = add("&Contents", "contentsButton", QStringLiteral("The table of contents"));
    findEdit_ = new QLineEdit(this);
    findEdit_->setAccessibleName(QStringLiteral("Find in this page"));
    findEdit_->setObjectName(QStringLiteral("findEdit"));
    findEdit_->setPlaceholderText(QStringLiteral("Find in this page (Ctrl+F)"));
    findEdit_->setClearButtonEnabled(true);
    bar->addWidget(findEdit_, 1);
    findPreviousButton_ =
        add("&Previous", "findPreviousButton", QStringLiteral("Find the text before (Shift+F3)"));
    findNextButton_ = add("&Next", "findNextButton", QStringLiteral("Find the text after (F3)"));
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName(QStringLiteral("findStatus"));
    bar->addWidget(findStatus_);
    browserButton_ = add("Open in Bro&wser", "browserButton",
                         QStringLiteral("This page in the desktop's web browser"));
    alwaysBrowserCheck_ = new QCheckBox(QStringLiteral("&Always"), this);
    alwaysBrowserCheck_->setObjectName(QStringLiteral("alwaysBrowserCheck"));
    alwaysBrowserCheck_->setToolTip(QStringLiteral("Open help in the web browser from now on"));
    alwaysBrowserCheck_->setChecked(ManualInBrowser());
    bar->addWidget(alwaysBrowserCheck_);
    return bar;
}

void HelpWindow::ConnectBar() {
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::FitPictures);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QWidget::setEnabled);
    connect(backButton_, &QToolButton::clicked, this, &HelpWindow::Back);
    connect(forwardButton_, &QToolButton::clicked, this, &HelpWindow::Forward);
    connect(contentsButton_, &QToolButton::clicked, this,
            [this] { browser_->setSource(ManualContentsUrl(desktop_)); });
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] { Find(false); });
    connect(findEdit_, &QLineEdit::textChanged, findStatus_, &QLabel::clear);
    connect(findNextButton_, &QToolButton::clicked, this, [this] { Find(false); });
    connect(findPreviousButton_, &QToolButton::clicked, this, [this] { Find(true); });
    connect(browserButton_, &QToolButton::clicked, this, &HelpWindow::OpenInBrowser);
    connect(alwaysBrowserCheck_, &QCheckBox::toggled, this, &SetManualInBrowser);
}

void HelpWindow::AddKeys() {
    auto key = [this](QKeySequence sequence, auto slot) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    key(QKeySequence::Back, [this] { Back(); });
    key(QKeySequence::Forward, [this] { Forward(); });
    key(QKeySequence::Find, [this] { findEdit_->setFocus(Qt::ShortcutFocusReason); });
    key(QKeySequence::FindNext, [this] { Find(false); });
    key(QKeySequence::FindPrevious, [this] { Find(true); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

void HelpWindow::ShowAt(const QUrl& url) {
    // A modal dialog blocks every window but its own; the help then waits on top of it.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (isVisible() && windowModality() != wanted) hide();
    setWindowModality(wanted);
    // Kept above the modal box or dialog it was asked from, which waits behind it.
    winId();
    windowHandle()->setTransientParent(wanted == Qt::ApplicationModal ? modal->windowHandle()
                                                                      : nullptr);
    if (browser_->source() == url) {
        browser_->scrollToAnchor(url.fragment());
    } else {
        browser_->setSource(url);
    }
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
}

QUrl HelpWindow::Source() const {
    return browser_->source();
}

void HelpWindow::CursorToReadingPosition() {
    const QRect shown = browser_->viewport()->rect();
    if (shown.intersects(browser_->cursorRect())) return;
    const QScrollBar* bar = browser_->verticalScrollBar();
    const int at = bar->value();
    // The first place of text in view: a point over a margin or a picture hits no text, or
    // the document's end.
    constexpr int kStep = 8;
    for (int y = 0; y < shown.height(); y += kStep) {
        const QTextCursor cursor = browser_->cursorForPosition(QPoint(kStep, y));
        if (!shown.intersects(browser_->cursorRect(cursor))) continue;
        browser_->setTextCursor(cursor);
        break;
    }
    browser_->verticalScrollBar()->setValue(at);
}

// The browser remembers the link last followed with each place and would scroll back to
// it; with the cursor where the reader is, each place is shown as it was left.
void HelpWindow::Back() {
    CursorToReadingPosition();
    browser_->backward();
}

void HelpWindow::Forward() {
    CursorToReadingPosition();
    browser_->forward();
}

void HelpWindow::FitPictures() {
    QTextDocument* page = browser_->document();
    // The room as it is with the vertical scroll bar shown, so that the bar coming or going
    // as the pictures change size asks for no other fit.
    const QScrollBar* bar = browser_->verticalScrollBar();
    const int barRoom =
        bar->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const qreal room = browser_->viewport()->width() - barRoom - 2 * page->documentMargin() - 4;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            const QTextFragment fragment = part.fragment();
            QTextImageFormat picture = fragment.charFormat().toImageFormat();
            if (!picture.isValid()) continue;
            // The picture's own size is that of its plain file; a sharper NAME@2x.png for
            // dense screens has the same size in points.
            const QVariant data =
                browser_->loadResource(QTextDocument::ImageResource, QUrl(picture.name()));
            const QSizeF natural = QImage::fromData(data.toByteArray()).size();
            if (natural.isEmpty()) continue;
            // Only the width is given, the height follows the picture's own proportions.
            const bool tooWide = natural.width() > room;
            if (tooWide ? picture.width() == room : !picture.hasProperty(QTextFormat::ImageWidth))
                continue;
            if (tooWide) {
                picture.setWidth(room);
            } else {
                picture.clearProperty(QTextFormat::ImageWidth);
            }
            picture.clearProperty(QTextFormat::ImageHeight);
            QTextCursor cursor(page);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(picture);
        }
    }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_->viewport() && event->type() == QEvent::Resize) FitPictures();
    // Tab leaves the page for the next control instead of going through the manual's
    // hundreds of links one by one; a link found with Find opens with Enter.
    if (watched == browser_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ControlModifier))
            return focusNextChild();
        if (key->key() == Qt::Key_Backtab) return focusPreviousChild();
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::Find(bool backward) {
    const QString text = findEdit_->text();
    if (text.isEmpty()) return;
    CursorToReadingPosition();
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser_->find(text, flags);
    if (!found) {
        browser_->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        found = browser_->find(text, flags);
    }
    findStatus_->setText(found ? QString() : QStringLiteral("Not found"));
    // The text found stands a third of the way down, with what follows it in view.
    if (found) {
        QScrollBar* bar = browser_->verticalScrollBar();
        bar->setValue(bar->value() + browser_->cursorRect().top() -
                      browser_->viewport()->height() / 3);
    }
}

void HelpWindow::OpenInBrowser() {
    if (!OpenManualInBrowser(desktop_, browser_->source()))
        MessageDlg(boxes_, QStringLiteral("The web browser could not be started."),
                   MsgKind::Information, MsgButtons::Ok);
}

}  // namespace platform
