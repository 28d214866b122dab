#pragma once
// The main window: every option control, the drive and directory choosers, the buttons
// that start the work, and the one result of the program (table and header), which the
// other windows borrow read-only.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

#include "app/command_line.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/font_dialog.h"
#include "print/print_settings.h"
#include "script_output/unreadable_note.h"
#include "tally/counting.h"
#include "tally/dir_table.h"
#include "tally/exclude_rules.h"
#include "tally/outcome.h"
#include "view/text/display_units.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace platform {
class ColorEdit;
class RadioGroup;
}  // namespace platform

namespace app {

class DirectoryList;
class ProgressDialog;
struct WalkRequest;
class ResultsWindowHost;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // progress: the dialog every walk runs in; it outlives the window.
    explicit MainWindow(ProgressDialog& progress, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's arguments (without its name), run at the first paint; batch: there is
    // no user, so the run ends the program.
    void SetCommandLine(const QStringList& arguments, bool batch);

    const tally::DirectoryResult& Result() const { return result_; }
    // Where results are shown; until given, a result is saved with -V or else not shown.
    void SetResultsHost(ResultsWindowHost* host) { resultsHost_ = host; }

    // The command line, read once on the first paint and run; tests run it without the
    // first paint, so that what its switches ask for stays in force.
    void ProcessCommandLine();

    // Fills the drive box (FormCreate gives it the mounted drives).
    void SetDrives(const QStringList& mountPoints);
    // Points the drive box and the directory list at path (a directory), as the user
    // would; false, with nothing changed, when path is not a directory.
    bool SetDirectory(const QString& path);
    // The drive (mount point) the directory list is on.
    QString CurrentDrive() const { return currentDrive_; }
    // The directory the list shows.
    QString CurrentDirectory() const;
    // Whether the user has moved the directory list on that drive (a walk of the command
    // line counts too).
    bool DriveVisited(const QString& mountPoint) const { return driveVisited_.count(mountPoint); }

    // What prints are made with: the print font is the directory font until one is chosen
    // in the print options; the bar colours are the list's at every showing.
    const print::PrintSettings& PrintSettings() const { return printSettings_; }
    void SetPrintSettings(const print::PrintSettings& settings) { printSettings_ = settings; }
    // The colour choice of this window's colour edits, for the colour edits of the print
    // options: opens the colour dialog on sender, a colour edit.
    std::function<void(QObject* sender)> ColorChoice() {
        return [this](QObject* sender) { ColorEditDblClick(sender); };
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers.
    void FormCreate();
    void FormDestroy();
    void FormPaint();
    void StartButtonClick();
    void OpenButtonClick();
    // Open: reads a results file, sorts and shows it. With an empty name the user picks the
    // file with the open dialog; a given name (the command line's) is opened without asking.
    void OpenResultsFile(const QString& name);
    void CloseButtonClick();
    // sender: the compare button, the compare-files button, or this window for the
    // command line.
    void CompareButtonClick(QObject* sender);
    // The user picked item index of the drive box.
    void DriveComboBox1Click(int index);
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void DispSizeGroupClick();
    void SpaceOnDiskCheckClick();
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
    // Asks for the exclude patterns, one a line.
    void ExcludeButtonClick();

    // Fills the cluster size field for the drive shown in the directory list.
    void DetectClusterSize(bool interactive);
    // Shows (or saves, or prints) the result now in the table.
    void ShowResults();

    // The patterns every walk leaves out; shown on the "Options 2" page.
    void SetExcludes(const QStringList& patterns);
    const tally::ExcludeRules& Excludes() const { return excludes_; }

    // Display unit settings from the "Display" and "Decimals" groups.
    view::DisplayUnits CurrentUnits() const;
    // How a walk counts: "Space on disk", or the cluster size of its field. False, after the
    // field's message, when that is needed and invalid.
    [[nodiscard]] bool CurrentCounting(tally::Counting& counting) const;

    void BuildControls();
    void BuildOptions1(QWidget* page);
    void BuildOptions2(QWidget* page);
    void BuildCompare(QWidget* page);
    void BuildDialogs();
    void NameControls();
    void ConnectHandlers();
    void FirstPaintWork();
    void ApplyCommandLine(const CommandOptions& options);
    void RunCommandPath(const QString& path);
    void WalkCommandPath(const QString& path);
    // --combine: the subtrees' results put into the top result, which is then shown.
    void CombineCommandFiles();
    // The listing filter of the field becomes the result's; false when its text is refused.
    bool TakeListingFilter();
    // The batch run's error for a command path that is no directory.
    void ShowNoDirectory(const QString& path);
    // The command line's --export of a directory; true when the walk is also to be made
    // into a result (something else was asked for it).
    bool WriteCommandExport(const QString& directory);
    // The result written as the command line's -V or --format ask.
    void WriteCommandOutput();
    void SelectDriveItem(const QString& mountPoint);
    // The message of a drive that is not ready or does not answer.
    void ShowDriveNotAnswering(const QString& drive);
    void ShowDirectoryLabel();
    // A walk of the table, the directory list not watching meanwhile.
    tally::Outcome Total(const WalkRequest& walk);

    ProgressDialog& progress_;
    ResultsWindowHost* resultsHost_ = nullptr;
    tally::DirectoryResult result_;

    // The command line: given by main(), then what its switches ask for while it runs.
    QStringList arguments_;
    bool batch_ = false;
    CommandOptions command_;
    script_output::UnreadableDirectories unreadable_;  // of the command line's walk
    tally::ExcludeRules excludes_;

    std::set<QString> driveVisited_;  // mount points on which the user has moved the list
    bool driveChanging_ = false;      // a drive picked in the drive box is being changed to
    bool firstPaintDone_ = false;
    print::PrintSettings printSettings_;
    bool iconCreated_ = false;  // the setup dialog has made the menu entry in this run
    QString currentDrive_;
    QString silentWorkingDirectory_;              // the working directory, when it did not answer
    std::map<QString, QString> lastDirectoryOf_;  // per drive, where the directory list was
    bool placed_ = false;

    // Controls.
    QLabel* titleLabel_;
    QLabel* directoryLabel_;
    DirectoryList* directoryList_;
    QComboBox* driveBox_;  // item data: the mount point
    QPushButton* startButton_;
    QPushButton* openButton_;
    QPushButton* exitButton_;
    QPushButton* aboutButton_;
    QPushButton* helpButton_;
    QPushButton* setupButton_;
    QTabWidget* optionsTabs_;
    // "Options 1"
    platform::RadioGroup* sortGroup_;
    platform::RadioGroup* displayGroup_;
    platform::RadioGroup* decimalsGroup_;
    QLabel* filterLabel_;
    QLineEdit* filterEdit_;
    // "Options 2"
    QLabel* graphLabel_;
    QLabel* dirColorLabel_;
    platform::ColorEdit* dirColorEdit_;
    QLabel* subDirColorLabel_;
    platform::ColorEdit* subDirColorEdit_;
    QLabel* dirFontLabel_;  // its font is the directory font of the results list
    QPushButton* changeFontButton_;
    QLabel* clusterSizeLabel_;
    QLineEdit* clusterSizeEdit_;
    QCheckBox* spaceOnDiskCheck_;  // "Space on disk": the cluster size is not used
    QPushButton* detectButton_;
    platform::RadioGroup* detectMethodGroup_;
    QCheckBox* autoDetectCheck_;
    QLabel* excludeLabel_;  // the patterns in use
    QPushButton* excludeButton_;
    // "Compare"
    QCheckBox* includeUnchangedCheck_;
    QCheckBox* includeIncreasesCheck_;
    QLabel* increaseLabel_;
    QLineEdit* increaseEdit_;
    QCheckBox* includeDecreasesCheck_;
    QLabel* decreaseLabel_;
    QLineEdit* decreaseEdit_;
    QPushButton* compareButton_;
    QPushButton* compareFilesButton_;
    // Dialogs.
    platform::OpenDialog openDialog_;
    platform::ColorDialog colorDialog_;
    platform::FontDialog fontDialog_;
};

}  // namespace app
