/*
 * Shows how far a print has come and carries the wish to stop back to it. The printing code calls
 * NextPage for the pages; that call updates the label, lets events through and returns
 * cancelRequested_. Button, Escape and closing merely set this flag, which is not cleared again.
 */
#include "print/forms/print_progress_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "platform/message_pump.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/system_font.h"
#include "platform/widgets/window_place.h"

namespace print {

// Time counts from construction, so the dialog is to be made just before the print starts. now_ is
// declared before started_ and pump_, which are initialised from it; the parameter has been moved
// from by then.
PrintProgressDialog::PrintProgressDialog(QWidget* parent, platform::SteadyNow now)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      pageLabel_(new QLabel(this)),
      cancelButton_(new QPushButton(QStringLiteral("Cancel"), this)),
      now_(std::move(now)),
      started_(now_()),
      pump_(now_) {
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    setWindowTitle(QStringLiteral("Printing"));
    setFixedSize(300, 101);
    setModal(true);
    setFont(platform::SystemFont(QStringLiteral("MS Sans Serif"), 11));
    const QFont bold = platform::SystemFont(QStringLiteral("System"), 13, true);
    pageLabel_->setFont(bold);
    pageLabel_->setAlignment(Qt::AlignCenter);
    pageLabel_->setGeometry(10, 18, 280, 20);
    cancelButton_->setFont(bold);
    cancelButton_->setIcon(platform::GlyphIcon("process-stop", QStyle::SP_DialogCancelButton));
    cancelButton_->setCursor(Qt::ArrowCursor);  // over the hourglass of the print
    cancelButton_->setGeometry(105, 56, 89, 33);
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
}

bool PrintProgressDialog::NextPage(std::int32_t page, std::int32_t pages) {
    // Until kMoment has passed nothing is shown and no events are handled: a page at 399 ms
    // returns here, one at 400 ms shows the dialog.
    if (!isVisible() && now_() - started_ < kMoment) return cancelRequested_;
    pageLabel_->setText(QStringLiteral("Printing page %1 of %2").arg(page).arg(pages));
    if (!isVisible()) {
        show();
        platform::CentreOnScreen(this);
        platform::ProcessMessagesNow();
    }
    pump_.Process();
    return cancelRequested_;
}

// The base reject is not called, as it would hide the dialog while the print still runs.
void PrintProgressDialog::reject() {
    cancelRequested_ = true;
}

void PrintProgressDialog::closeEvent(QCloseEvent* event) {
    cancelRequested_ = true;
    event->ignore();  // the print stops before its next page and the dialog goes with it
}

}  // namespace print
