// The main window's option handlers: units, number fields, colours, fonts, compare
// settings, Help, About, Exit.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/scan_threads_setting.h"
#include "platform/help.h"
#include "platform/help_contexts.h"
#include "platform/message_box.h"
#include "platform/widgets/color_choice.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/font_sample.h"
#include "platform/widgets/radio_group.h"

namespace app {

namespace {
// A field and its label, greyed out while they are not used.
void EnableField(QLabel* label, QLineEdit* edit, bool e) {
    label->setEnabled(e);
    edit->setEnabled(e);
    QPalette p = edit->palette();
    // A default-built QPalette is the application's. The normal background is taken from it and
    // not from the field, whose own Base may still be the grey set by an earlier call.
    const QPalette standard;
    p.setColor(QPalette::Base, e ? standard.color(QPalette::Base)
                                 : standard.color(QPalette::Disabled, QPalette::Text));
    edit->setPalette(p);
}

// Reads the box's present state instead of toggling, so calling it again changes nothing.
void EnableThreshold(QCheckBox* check, QLabel* label, QLineEdit* edit) {
    EnableField(label, edit, check->isChecked());
}
}  // namespace

// Item 0 is Bytes. The chosen number of decimals is kept while the group is disabled. ShowSettings
// also calls this, right after it sets the unit.
void MainWindow::DispSizeGroupClick() {
    decimalsGroup_->setEnabled(displayGroup_->ItemIndex() != 0);
}

void MainWindow::SpaceOnDiskCheckClick() {
    // Counting space on disk uses no cluster size: nothing that sets one is offered.
    const bool clusters = !spaceOnDiskCheck_->isChecked();
    EnableField(clusterSizeLabel_, clusterSizeEdit_, clusters);
    // The list type is written out because the three pointers differ in type, and no common one
    // could be deduced.
    for (QWidget* w :
         std::initializer_list<QWidget*>{detectButton_, detectMethodGroup_, autoDetectCheck_})
        w->setEnabled(clusters);
}

// Automatic arrives here as -1. ShowSettings blocks the box's signals so that a command line's
// thread count is not stored through this.
void MainWindow::ThreadsBoxChange() {
    SaveScanThreads(threadsBox_->value());
}

// Changes the caller's character in place, and only a to z: k becomes K, while digits and accented
// letters stay as they are.
void MainWindow::FilterEditKeyPress(QObject*, QChar& key) {
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z')) key = key.toUpper();
}

void MainWindow::ColorEditDblClick(platform::ColorEdit& sender) {
    platform::ChooseFieldColor(services_.Dialogs, sender, this);
}

void MainWindow::ChangeFontButtonClick() {
    // A dialog that is not accepted leaves both the sample and the print font as they were.
    if (!services_.Dialogs.Answer(fontDialog_, this)) return;
    platform::ShowFontSample(*dirFontLabel_, fontDialog_.Font);
    if (!printSettings_.FontOwn) printSettings_.Font = fontDialog_.Font;
}

void MainWindow::IncludeUpCheckClick() {
    EnableThreshold(includeIncreasesCheck_, increaseLabel_, increaseEdit_);
}

void MainWindow::IncludeDownCheckClick() {
    EnableThreshold(includeDecreasesCheck_, decreaseLabel_, decreaseEdit_);
}

void MainWindow::HelpButtonClick() {
    // The same method the command line's run calls on its host, so both open the same help page.
    ShowHelp();
}

void MainWindow::AboutButtonClick() {
    platform::MessageDlg(
        services_.Messages,
        QStringLiteral("Quillmere - by the Quillmere developers.\r\n\r\nVersion " QUILLMERE_VERSION
                       ".\r\n\r\n"),
        platform::MsgKind::Information, platform::MsgButtons::Ok);
}

void MainWindow::CloseButtonClick() {
    close();
}

}  // namespace app
