#pragma once
// The progress dialog of the walk ("Totalling Files"). Shown modally by Total; its first
// paint starts the walk, and the dialog closes itself when the walk ends. Cancel, Escape
// and closing only ask the walk to stop at its next poll.

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command_run/walk_request.h"
#include "tally/tree_walk.h"

class QLabel;
class QPushButton;

namespace app {

// The walk's progress on the dialog: captions are stored cheaply and reach the QLabel when
// events are next handled, or at once on RepaintNow (a directory's text is made then); the
// dialog's Cancel is the request.
class ProgressLabel : public tally::WalkProgress {
public:
    ProgressLabel(QLabel* label, const bool& cancelRequested)
        : label_(label), cancelRequested_(cancelRequested) {}
    void SetCaption(std::string_view text) override;
    void SetCaption(const tally::DirectoryCaption& caption) override;
    void RepaintNow() override;
    bool CancelRequested() const override { return cancelRequested_; }

private:
    void Post();
    void Show();

    QLabel* label_;
    const bool& cancelRequested_;
    std::string caption_;
    std::optional<tally::DirectoryCaption> directory_;  // shown instead of caption_
    bool posted_ = false;
};

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    // Shows the dialog and walks request.StartDir into result from its first paint;
    // returns the walk's outcome once the dialog has closed (Cancelled when it was closed
    // before the walk began). The walk's error boxes go to boxes; the drive's free space is
    // asked in probe.
    tally::Outcome Total(platform::MessageResponder& boxes, platform::ProbeSession& probe,
                         tally::DirectoryResult& result, const command_run::WalkRequest& request);
    // Walks with scanner from now on (nullptr: the walk of this process); it outlives the
    // dialog's walks.
    void UseScanner(tally::TreeScanner* scanner) { scanner_ = scanner; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FormShow();
    void FormPaint();
    void CancelButtonClick();
    // Closing is always allowed; a close that is not the end of the work cancels it.
    bool FormCloseQuery();
    void RunWork();

    QLabel* totallingLabel_;
    QPushButton* cancelButton_;
    bool started_ = false;                      // the work of the present showing has been started
    tally::DirectoryResult* result_ = nullptr;  // while Total runs
    platform::MessageResponder* boxes_ = nullptr;  // while Total runs
    platform::ProbeSession* probe_ = nullptr;      // while Total runs
    command_run::WalkRequest request_;
    tally::Outcome outcome_ = tally::Outcome::Cancelled;
    bool cancelRequested_ = false;
    ProgressLabel label_;
    tally::TreeScanner* scanner_ = nullptr;
    bool working_ = false;    // the walk is running
    bool finishing_ = false;  // the dialog closes because the work has ended
};

}  // namespace app
