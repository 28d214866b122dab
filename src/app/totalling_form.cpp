/*
 * Runs the walk from inside a modal dialog. Total() keeps the request and enters exec(); the
 * showing resets Started, the first paint queues RunWork on a zero timer, and RunWork walks,
 * stores the outcome and calls accept(), which lets Total() return it. While working_ is set,
 * Cancel, Escape and closing only raise cancelRequested_ and leave the dialog open, so the walk
 * never loses it half way.
 */
#include "app/totalling_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"

TTotallingForm* TotallingForm = nullptr;

void TotallingLabelAdapter::SetCaption(std::string_view text) {
    caption_.assign(text);
    // One queued Show serves every caption set before it runs: three calls in a row store three
    // texts but update the QLabel once, with the last.
    if (posted_) return;
    posted_ = true;
    QMetaObject::invokeMethod(
        label_, [this] { Show(); }, Qt::QueuedConnection);
}

void TotallingLabelAdapter::RepaintNow() {
    Show();
    label_->repaint();
}

void TotallingLabelAdapter::Show() {
    posted_ = false;
    label_->setText(QString::fromUtf8(caption_.data(), static_cast<qsizetype>(caption_.size())));
}

TTotallingForm::TTotallingForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      TotallingLabel(new QLabel(QStringLiteral("Totalling"), this)),
      CancelButton(new QPushButton(QStringLiteral("Cancel"), this)),
      label_(TotallingLabel, cancelRequested_) {
    TotallingForm = this;
    setWindowTitle(QStringLiteral("Totalling Files"));
    setFixedSize(572, 101);
    setModal(true);
    setFont(platform::SystemFont(QStringLiteral("MS Sans Serif"), 11));

    const QFont bold = platform::SystemFont(QStringLiteral("System"), 13, true);
    TotallingLabel->setFont(bold);
    TotallingLabel->setGeometry(10, 18, 553, 20);
    TotallingLabel->setPalette([this] {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::black);
        return p;
    }());
    CancelButton->setFont(bold);
    CancelButton->setIcon(platform::GlyphIcon("process-stop", QStyle::SP_DialogCancelButton));
    CancelButton->setCursor(Qt::ArrowCursor);
    CancelButton->setGeometry(241, 56, 89, 33);
    // Keeps Enter from pressing Cancel.
    CancelButton->setAutoDefault(false);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

TTotallingForm::~TTotallingForm() {
    // A dialog made later may have taken over the pointer, which then stays.
    if (TotallingForm == this) TotallingForm = nullptr;
}

tally::Outcome TTotallingForm::Total(tally::DirectoryResult& result, const WalkRequest& request) {
    result_ = &result;
    request_ = request;
    // Stands if the dialog is closed before RunWork has started the walk.
    outcome_ = tally::Outcome::Cancelled;
    exec();
    // A timer that fires after this finds no result and does nothing.
    result_ = nullptr;
    return outcome_;
}

void TTotallingForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::CentreOnScreen(this);
    FormShow();
}

void TTotallingForm::FormShow() {
    // Reset at each showing, so the same dialog can serve another walk.
    Started = false;
}

void TTotallingForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    FormPaint();
}

// The walk runs from the event loop, not inside the paint event; Started keeps the repaints
// it lets through from starting it again.
void TTotallingForm::FormPaint() {
    if (Started) return;
    Started = true;
    QTimer::singleShot(0, this, [this] { RunWork(); });
}

void TTotallingForm::RunWork() {
    if (!isVisible() || !result_) return;  // closed before the work began: cancelled
    CancelButton->setEnabled(request_.CancelEnabled);
    // Drops a request left from an earlier showing.
    cancelRequested_ = false;
    working_ = true;
    outcome_ =
        tally::RunTotalling(*result_, request_.StartDir, request_.Cluster, request_.Sort, label_);
    working_ = false;
    // If accept() leads to a close event, FormCloseQuery must not mark the finished walk as
    // cancelled.
    finishing_ = true;
    accept();
    finishing_ = false;
}

void TTotallingForm::CancelButtonClick() {
    cancelRequested_ = true;
    // While the walk runs it stops at its next poll and then closes the dialog itself.
    if (!working_) QDialog::reject();
}

bool TTotallingForm::FormCloseQuery() {
    if (!finishing_) cancelRequested_ = true;
    return true;
}

void TTotallingForm::closeEvent(QCloseEvent* event) {
    FormCloseQuery();
    if (working_)
        event->ignore();  // the walk stops at its next poll and then closes the dialog
    else
        event->accept();
}

// Escape works as the Cancel button does, and not while that is disabled.
void TTotallingForm::reject() {
    if (CancelButton->isEnabled()) CancelButtonClick();
}
