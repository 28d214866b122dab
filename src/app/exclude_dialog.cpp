/*
 * Lets the user edit a list of patterns as plain text. The text box holds the only copy: the
 * caller fills it with SetPatterns before the dialog runs and reads it back with Patterns once it
 * was accepted, so a cancelled edit changes nothing outside.
 */
#include "app/exclude_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/help_contexts.h"
#include "platform/widgets/help_context.h"

namespace app {

ExcludeDialog::ExcludeDialog(platform::Desktop& desktop, platform::MessageResponder& helpBoxes,
                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Exclude"));
    platform::SetHelpContext(this, platform::help::kOptions2);
    platform::InstallHelpKey(this, desktop, helpBoxes);
    auto* label = new QLabel(
        QStringLiteral("&Leave out of every walk, one pattern a line:\n"
                       "* ? [...] as in the shell; a pattern with \"/\" is a path below the "
                       "start directory."),
        this);
    label->setObjectName(QStringLiteral("patternsLabel"));
    patternsEdit_ = new QPlainTextEdit(this);
    patternsEdit_->setObjectName(QStringLiteral("patternsEdit"));
    patternsEdit_->setTabChangesFocus(true);
    // A long pattern stays on one visible line, so that what looks like a line is one pattern.
    patternsEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    patternsEdit_->setAccessibleName(QStringLiteral("Exclude patterns, one a line"));
    // The buddy makes the label's Alt+L shortcut move the focus into the box.
    label->setBuddy(patternsEdit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addWidget(patternsEdit_);
    column->addWidget(buttons);
}

void ExcludeDialog::SetPatterns(const QStringList& patterns) {
    patternsEdit_->setPlainText(patterns.join('\n'));
}

QStringList ExcludeDialog::Patterns() const {
    // "a", an empty line and "b" give two patterns; a line of spaces is not empty and comes back
    // as it stands.
    return patternsEdit_->toPlainText().split('\n', Qt::SkipEmptyParts);
}

}  // namespace app
