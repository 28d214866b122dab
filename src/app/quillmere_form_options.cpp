// The main window's option handlers: units, number fields, colours, fonts, compare
// settings, Help, About, Exit.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/quillmere_form.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"

namespace {
// Lets a label and its field follow their check box. The field's background is set for all palette
// groups at once, so it shows in the disabled state too. Colors come from a fresh standard
// palette, not from the field's own, because that one may already hold the grey from an earlier
// call.
void EnableThreshold(QCheckBox* check, QLabel* label, QLineEdit* edit) {
    const bool e = check->isChecked();
    label->setEnabled(e);
    edit->setEnabled(e);
    QPalette p = edit->palette();
    const QPalette standard;
    p.setColor(QPalette::Base, e ? standard.color(QPalette::Base)
                                 : standard.color(QPalette::Disabled, QPalette::Text));
    edit->setPalette(p);
}
}  // namespace

// Worked out from the two groups at every call, so the unit accessors in the header can't fall
// behind the controls.
view::DisplayUnits TQuillmereForm::CurrentUnits() const {
    return view::UnitsFromGroups(DispSizeGroup->ItemIndex(), DecPlacesGroup->ItemIndex());
}

void TQuillmereForm::DispSizeGroupClick() {
    DecPlacesGroup->setEnabled(DispSizeGroup->ItemIndex() != 0);
}

void TQuillmereForm::FilterEditKeyPress(QObject*, QChar& key) {
    // Only plain a to z change: "m" becomes "M", while digits and accented letters pass as typed.
    if (key >= QLatin1Char('a') && key <= QLatin1Char('z')) key = key.toUpper();
}

void TQuillmereForm::ColorEditDblClick(QObject* sender) {
    auto* edit = qobject_cast<platform::ColorEdit*>(sender);
    // The cast gives null for a sender of another type, and the click is then ignored.
    if (!edit) return;
    ColorDialog1.Color = edit->Color();
    if (ColorDialog1.Execute(this)) edit->SetColor(ColorDialog1.Color);
}

void TQuillmereForm::ColorEditEnter() {
    TabbedNotebook1->setFocus();
}

void TQuillmereForm::ChangeFontButtonClick() {
    if (!FontDialog1.Execute(this)) return;
    DirFontLabel->setFont(FontDialog1.Font);
    // The print font follows the directory font until PrintFontOwn is set.
    if (!PrintFontOwn) PrintFontDialog.Font = FontDialog1.Font;
}

void TQuillmereForm::IncludeUpCheckClick() {
    EnableThreshold(IncludeUpCheck, IncLabel, MaxCompareEdit);
}

void TQuillmereForm::IncludeDownCheckClick() {
    EnableThreshold(IncludeDownCheck, DecLabel, MinCompareEdit);
}

void TQuillmereForm::HelpButtonClick() {
    platform::ShowHelp(10001);
}

void TQuillmereForm::AboutButtonClick() {
    platform::MessageDlg(
        QStringLiteral("Quillmere - by the Quillmere developers.\r\n\r\nVersion 1.00.\r\n\r\n"),
        platform::MsgKind::Information, platform::MsgButtons::Ok);
}

void TQuillmereForm::CloseButtonClick() {
    close();
}
