#pragma once
// The "Printer Options" dialog: title, orientation, page range, bar colours and font of a
// printout, and the way to the printer's own set-up. Created for one print and released
// after it.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/printing/printer.h"
#include "platform/services.h"
#include "platform/widgets/font_dialog.h"
#include "platform/widgets/printer_setup_dialog.h"
#include "print/print_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class ColorEdit;
class RadioGroup;
}  // namespace platform

namespace print {

// What the dialog uses of the print under way; the printer outlives the dialog.
struct PrintOptionsHost {
    QFont DirectoryFont;     // shown while the settings have no print font of their own
    std::string ResultPath;  // the title is preset from it
    platform::Printer& Printer;
};

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // services: the dialogs it opens and the desktop of its help; they outlive the dialog.
    PrintOptionsDialog(QWidget* owner, PrintOptionsHost host, const platform::Services& services);

    // Presets the dialog from settings (the title from the result) and shows it modally.
    // When Print was pressed and its checks passed: the settings chosen, and the printer
    // has the orientation chosen. Otherwise nothing, and the printer has the orientation it
    // had, or the one its set-up dialog gave it.
    std::optional<PrintSettings> ShowPrintOptions(const PrintSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrintButtonClick();
    void CancelButtonClick();
    void SetupButtonClick();
    void ChangeFontButtonClick();
    void PageRangeRadioClick();
    // Both page edits: a typed character from the blank up that is not a digit is
    // discarded (key becomes 0); control keys pass.
    void PageEditKeyPress(QChar& key);
    void ColorEditDblClick(platform::ColorEdit& sender);
    void BuildControls();
    void NameControls();
    void ConnectHandlers();
    QPageLayout::Orientation ChosenOrientation() const;
    void ShowOrientation(QPageLayout::Orientation orientation);

    PrintOptionsHost host_;
    const platform::Services services_;
    PrintSettings chosen_;  // the settings shown, with the font chosen here
    platform::FontDialog fontDialog_ = platform::ListFontDialog();
    QPageLayout::Orientation restoreOrientation_ = QPageLayout::Portrait;

    // Controls.
    QLabel* titleLabel_;
    QLineEdit* titleEdit_;
    platform::RadioGroup* orientationGroup_;
    platform::RadioGroup* pageRangeGroup_;
    QLineEdit* pageStartEdit_;
    QLabel* pageToLabel_;
    QLineEdit* pageEndEdit_;
    QLabel* graphLabel_;
    QLabel* dirColorLabel_;
    platform::ColorEdit* dirColorEdit_;
    QLabel* subDirColorLabel_;
    platform::ColorEdit* subDirColorEdit_;
    QLabel* fontLabel_;  // shows the print font
    QPushButton* changeFontButton_;
    QCheckBox* factsPageCheck_;
    QCheckBox* treemapCheck_;
    QPushButton* setupButton_;
    QPushButton* printButton_;
    QPushButton* cancelButton_;
    platform::PrinterSetupDialog printerSetupDialog_;
};

}  // namespace print
