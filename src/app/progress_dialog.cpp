#include "app/progress_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "platform/message_pump.h"
#include "platform/shown_bytes.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"
#include "view/facts_table.h"

namespace app {

void ProgressLabel::SetCaption(std::string_view text) {
    caption_.assign(text);
    directory_.reset();
    Post();
}

void ProgressLabel::SetCaption(const tally::DirectoryCaption& caption) {
    directory_ = caption;
    Post();
}

void ProgressLabel::Post() {
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        label_, [this] { Show(); }, Qt::QueuedConnection);
}

void ProgressLabel::RepaintNow() {
    Show();
    label_->repaint();
}

// Long paths lose their middle, not their end, so that every directory's caption differs.
void ProgressLabel::Show() {
    posted_ = false;
    if (directory_) caption_ = directory_->Text();
    // Escaped as the results list shows names, so that no path reads as another.
    const QString caption = QString::fromStdString(platform::EscapedName(caption_));
    label_->setText(label_->fontMetrics().elidedText(caption, Qt::ElideMiddle, label_->width()));
}

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      totallingLabel_(new QLabel(QStringLiteral("Totalling"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)),
      label_(totallingLabel_, cancelRequested_) {
    totallingLabel_->setObjectName(QStringLiteral("totallingLabel"));
    totallingLabel_->setTextFormat(Qt::PlainText);  // its captions are paths
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    setWindowTitle(QStringLiteral("Totalling Files"));
    setFixedSize(572, 101);
    setModal(true);
    setFont(platform::SystemFont(QStringLiteral("MS Sans Serif"), 11));

    const QFont bold = platform::SystemFont(QStringLiteral("System"), 13, true);
    totallingLabel_->setFont(bold);
    totallingLabel_->setGeometry(10, 18, 553, 20);
    totallingLabel_->setPalette([this] {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::black);
        return p;
    }());
    cancelButton_->setFont(bold);
    cancelButton_->setIcon(platform::GlyphIcon("process-stop", QStyle::SP_DialogCancelButton));
    cancelButton_->setCursor(Qt::ArrowCursor);
    cancelButton_->setGeometry(241, 56, 89, 33);
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

tally::Outcome ProgressDialog::Total(platform::MessageResponder& boxes,
                                     platform::ProbeSession& probe, tally::DirectoryResult& result,
                                     const command_run::WalkRequest& request) {
    boxes_ = &boxes;
    probe_ = &probe;
    result_ = &result;
    request_ = request;
    outcome_ = tally::Outcome::Cancelled;
    exec();
    result_ = nullptr;
    boxes_ = nullptr;
    probe_ = nullptr;
    return outcome_;
}

void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::CentreOnScreen(this);
    FormShow();
}

void ProgressDialog::FormShow() {
    started_ = false;
}

void ProgressDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    FormPaint();
}

// The walk runs from the event loop, not inside the paint event; started_ keeps the repaints
// it lets through from starting it again.
void ProgressDialog::FormPaint() {
    if (started_) return;
    started_ = true;
    QTimer::singleShot(0, this, [this] { RunWork(); });
}

void ProgressDialog::RunWork() {
    if (!isVisible() || !result_) return;  // closed before the work began: cancelled
    cancelButton_->setEnabled(request_.CancelEnabled);
    cancelRequested_ = false;
    working_ = true;
    outcome_ = tally::RunTotalling(*boxes_, *probe_, *result_, request_.StartDir, request_.Counting,
                                   request_.Sort, label_, request_.Threads, request_.Excludes,
                                   scanner_, tally::Joined(request_.Facts, view::kWindowFacts));
    // The roll-up and the sort let no events through: a Cancel pressed meanwhile is taken
    // now, and it wins, since the dialog closes on it as the user asked.
    platform::ProcessMessagesNow();
    if (outcome_ == tally::Outcome::Done && (cancelRequested_ || cancelButton_->isDown())) {
        outcome_ = tally::Outcome::Cancelled;
    }
    working_ = false;
    finishing_ = true;
    accept();
    finishing_ = false;
}

void ProgressDialog::CancelButtonClick() {
    cancelRequested_ = true;
    // While the walk runs it stops at its next poll and then closes the dialog itself.
    if (!working_) QDialog::reject();
}

bool ProgressDialog::FormCloseQuery() {
    if (!finishing_) cancelRequested_ = true;
    return true;
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    if (working_)
        event->ignore();  // the walk stops at its next poll and then closes the dialog
    else
        event->accept();
}

// Escape works as the Cancel button does, and not while that is disabled.
void ProgressDialog::reject() {
    if (cancelButton_->isEnabled()) CancelButtonClick();
}

}  // namespace app
