#pragma once
// The progress dialog of the walk ("Totalling Files"). Shown modally; its first paint starts
// the walk of the main window's StartDir, which fills the main window's result, and the
// dialog closes itself when the walk ends. Cancel, Escape and closing only set Cancelled,
// which the walk polls; callers test Cancelled, never the dialog's result.

#include <QDialog>
#include <memory>
#include <string>
#include <string_view>

#include "tally/tree_walk.h"

class QLabel;
class QPushButton;

// The walk's progress label on a QLabel: captions are stored cheaply and reach the QLabel
// when events are next handled, or at once on RepaintNow.
class TotallingLabelAdapter : public tally::ProgressLabel {
public:
    explicit TotallingLabelAdapter(QLabel* label) : label_(label) {}
    void SetCaption(std::string_view text) override;
    void RepaintNow() override;

private:
    void Show();

    QLabel* label_;
    std::string caption_;
    bool posted_ = false;
};

class TTotallingForm : public QDialog {
    Q_OBJECT
public:
    explicit TTotallingForm(QWidget* parent = nullptr);
    ~TTotallingForm() override;

    QLabel* TotallingLabel;
    QPushButton* CancelButton;
    bool Started = false;  // the work of the present showing has been started

    void FormShow();
    void FormPaint();
    void CancelButtonClick();
    // Closing is always allowed; a close that is not the end of the work cancels it.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void RunWork();

    TotallingLabelAdapter label_;
    bool working_ = false;    // the walk is running
    bool finishing_ = false;  // the dialog closes because the work has ended
};

// The one progress dialog.
extern TTotallingForm* TotallingForm;
