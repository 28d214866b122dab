#pragma once
// The main window: every option control, the drive and directory choosers, the buttons
// that start the work, and the one result of the program (table and header), which every
// other window reads through the single instance QuillmereForm.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/widgets/color_dialog.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/font_dialog.h"
#include "tally/dir_table.h"
#include "tally/size_value.h"
#include "view/display_units.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDirectoryListBox;
namespace platform {
class ColorEdit;
class RadioGroup;
}  // namespace platform

class TQuillmereForm : public QWidget {
    Q_OBJECT
public:
    explicit TQuillmereForm(QWidget* parent = nullptr);
    ~TQuillmereForm() override;

    // The result: the directory table and its header.
    tally::DirectoryResult Result;

    std::string StartDir;            // the walk's start directory (path bytes), set by Start
    std::set<QString> DriveVisited;  // mount points on which the user has moved the directory list
    bool DriveChanging = false;      // a drive picked in the drive box is being changed to
    bool FirstPaintDone = false;
    QString PrintTitle;
    bool PrintFontOwn = false;  // the print font was chosen apart from the directory font
    bool IconCreated = false;
    QString CmdCompare1, CmdCompare2;  // files of the -C switch
    QString CmdSaveTo;                 // file of the -V switch
    bool CmdExit = false, CmdNoCancel = false, CmdPrint = false;
    bool CmdUnchanged = false, CmdIncrease = false, CmdDecrease = false;
    QStringList Arguments;  // the program's arguments (without its name), set by main()
    bool BatchRun =
        false;  // set by main() when there is no user: the command line's run ends the program

    // Controls.
    QLabel* TitleLabel;
    QLabel* Label2;
    TDirectoryListBox* DirectoryListBox1;
    QComboBox* DriveComboBox1;  // item data: the mount point
    QPushButton* StartButton;
    QPushButton* OpenButton;
    QPushButton* CloseButton;
    QPushButton* AboutButton;
    QPushButton* HelpButton;
    QPushButton* SetupButton;
    QTabWidget* TabbedNotebook1;
    // "Options 1"
    platform::RadioGroup* SortRadioGroup;
    platform::RadioGroup* DispSizeGroup;
    platform::RadioGroup* DecPlacesGroup;
    QLabel* Label1;
    QLineEdit* MaxFilterEdit;
    // "Options 2"
    QLabel* Label6;
    QLabel* Label7;
    platform::ColorEdit* DirColor;
    QLabel* Label8;
    platform::ColorEdit* SubDirColor;
    QLabel* DirFontLabel;  // its font is the directory font of the results list
    QPushButton* ChangeFontButton;
    QLabel* Label9;
    QLineEdit* ClusterEdit;
    QPushButton* DetectButton;
    platform::RadioGroup* DetectByRadio;
    QCheckBox* AutoDetectCheck;
    // "Compare"
    QCheckBox* IncludeUnchangedCheck;
    QCheckBox* IncludeUpCheck;
    QLabel* IncLabel;
    QLineEdit* MaxCompareEdit;
    QCheckBox* IncludeDownCheck;
    QLabel* DecLabel;
    QLineEdit* MinCompareEdit;
    QPushButton* CompareButton;
    QPushButton* Compare2FilesButton;
    // Dialogs.
    platform::OpenDialog OpenDialog1;
    platform::ColorDialog ColorDialog1;
    platform::FontDialog FontDialog1;
    platform::FontDialog PrintFontDialog;

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void FormPaint();
    void StartButtonClick();
    void OpenButtonClick();
    // Open: reads a results file, sorts and shows it. With an empty name the user picks the
    // file with OpenDialog1; a given name (the command line's) is opened without asking.
    void OpenResultsFile(const QString& name);
    void CloseButtonClick();
    // sender: CompareButton, Compare2FilesButton, or this window for the command line.
    void CompareButtonClick(QObject* sender);
    // The user picked item index of the drive box.
    void DriveComboBox1Click(int index);
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void DispSizeGroupClick();
    // The four number fields: key may be changed (a-z become capitals).
    void FilterEditKeyPress(QObject* sender, QChar& key);
    // sender: a colour edit, of this window or of the print options dialog.
    void ColorEditDblClick(QObject* sender);
    void ColorEditEnter();
    void ChangeFontButtonClick();
    void DetectButtonClick();
    void IncludeUpCheckClick();
    void IncludeDownCheckClick();
    void HelpButtonClick();
    void AboutButtonClick();
    void SetupButtonClick();

    // The command line, read once on the first paint.
    void ProcessCommandLine();
    // Applies one switch, text being the argument without its leading "-".
    void ApplySwitch(const QString& text);
    // Fills ClusterEdit for the drive shown in the directory list.
    void DetectClusterSize(bool interactive);
    // Shows (or saves, or prints) the result now in the table.
    void ShowResults();

    // Display unit settings from the "Display" and "Decimals" groups.
    view::DisplayUnits CurrentUnits() const;
    tally::SizeValue UnitDivisor() const { return CurrentUnits().UnitDivisor; }
    std::string UnitLetter() const { return CurrentUnits().UnitLetter; }
    std::int16_t UnitDecimals() const { return CurrentUnits().UnitDecimals; }
    tally::SizeValue DecimalFactor() const { return CurrentUnits().DecimalFactor; }

    // Fills the drive box (FormCreate gives it platform::MountedDrives()).
    void SetDrives(const QStringList& mountPoints);
    // Points the drive box and the directory list at path (a directory), as the user
    // would; false, with nothing changed, when path is not a directory.
    bool SetDirectory(const QString& path);
    // The drive (mount point) the directory list is on.
    QString CurrentDrive() const { return currentDrive_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildOptions1(QWidget* page);
    void BuildOptions2(QWidget* page);
    void BuildCompare(QWidget* page);
    void ConnectHandlers();
    void FirstPaintWork();
    void RunCommandPath(const QString& path);
    void WalkCommandPath(const QString& path);
    void SelectDriveItem(const QString& mountPoint);
    void ShowDirectoryLabel();

    QString currentDrive_;
    std::map<QString, QString> lastDirectoryOf_;  // per drive, where the directory list was
    bool placed_ = false;
};

// The one main window.
extern TQuillmereForm* QuillmereForm;
