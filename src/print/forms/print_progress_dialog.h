#pragma once
// The progress of a long print: "Printing page N of M" with a Cancel button. It appears
// only once a print has taken more than a moment, lets events through between pages (so
// the windows repaint and Cancel answers), and a Cancel, Escape or closing it stops the
// print before its next page.

#include <QDialog>
#include <chrono>

#include "platform/clock.h"
#include "platform/message_pump.h"
#include "print/printed_report.h"

class QLabel;
class QPushButton;

namespace print {

class PrintProgressDialog : public QDialog, public PrintProgress {
    Q_OBJECT
public:
    // now: the clock the moment before the dialog shows is measured by.
    PrintProgressDialog(QWidget* parent, platform::SteadyNow now);

    // A print shorter than this shows no progress.
    static constexpr std::chrono::milliseconds kMoment{400};

    bool NextPage(std::int32_t page, std::int32_t pages) override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* pageLabel_;
    QPushButton* cancelButton_;
    platform::SteadyNow now_;
    std::chrono::steady_clock::time_point started_;  // the print's
    platform::MessagePump pump_;                     // by the same clock
    bool cancelRequested_ = false;
};

}  // namespace print
