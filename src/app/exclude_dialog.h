#pragma once
// The Exclude dialog of "Options 2": the patterns every walk leaves out, one a line, in a
// box that Tab leaves as any field does (a pattern holds no tab).

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace platform {
class Desktop;
class MessageResponder;
}  // namespace platform

namespace app {

class ExcludeDialog : public QDialog {
    Q_OBJECT
public:
    // desktop: where F1 opens the help, helpBoxes: where it tells what it could not do; both
    // outlive the dialog.
    ExcludeDialog(platform::Desktop& desktop, platform::MessageResponder& helpBoxes,
                  QWidget* parent = nullptr);

    // The patterns shown, one a line; empty lines are no pattern.
    void SetPatterns(const QStringList& patterns);
    QStringList Patterns() const;

private:
    QPlainTextEdit* patternsEdit_;
};

}  // namespace app
