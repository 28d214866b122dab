#pragma once
// The main window: every option control, the drive and directory choosers, the buttons
// that start the work, and the one result of the program (table and header), which the
// other windows borrow read-only.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "command_run/command_run.h"
#include "command_run/run_host.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/font_dialog.h"
#include "print/print_settings.h"
#include "tally/dir_table.h"
#include "tally/outcome.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
namespace platform {
class ColorEdit;
class RadioGroup;
}  // namespace platform

namespace app {

class DirectoryList;
class ProgressDialog;
class ResultsWindowHost;

// The window is the host of the command line's run and of the buttons' work, which it
// shares with the window-less run (command_run::CommandRun): it reads its controls into
// the run's settings before the work and shows the settings the run changed.
class MainWindow : public QWidget, private command_run::RunHost {
    Q_OBJECT
public:
    // progress: the dialog every walk runs in; services: what the window asks of the
    // process (the regional settings). Both outlive the window.
    MainWindow(ProgressDialog& progress, const platform::Services& services,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's command line (ReadRunCommandLine), run at the first paint; batch: there
    // is no user, so the run ends the program.
    void SetCommandLine(const command_run::CommandOptions& command, bool batch);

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
    QString CurrentDrive() const override { return currentDrive_; }
    // The directory the list shows.
    QString CurrentDirectory() const override;
    // Whether the user has moved the directory list on that drive (a walk of the command
    // line counts too).
    bool DriveVisited(const QString& mountPoint) const { return driveVisited_.count(mountPoint); }

    // What prints are made with: the print font is the directory font until one is chosen
    // in the print options; the bar colours are the list's at every showing.
    const print::PrintSettings& PrintSettings() const { return printSettings_; }
    void SetPrintSettings(const print::PrintSettings& settings) { printSettings_ = settings; }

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
    // Open: the user picks a results file with the open dialog; it is read, sorted and
    // shown.
    void OpenButtonClick();
    void CloseButtonClick();
    // sender: the compare button or the compare-files button.
    void CompareButtonClick(QObject* sender);
    // The user picked item index of the drive box.
    void DriveComboBox1Click(int index);
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void DispSizeGroupClick();
    void SpaceOnDiskCheckClick();
    // The user chose the scan threads: kept for the next start.
    void ThreadsBoxChange();
    // The four number fields: key may be changed (a-z become capitals).
    void FilterEditKeyPress(QObject* sender, QChar& key);
    // sender: one of this window's colour edits.
    void ColorEditDblClick(platform::ColorEdit& sender);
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

    // The patterns every walk leaves out; shown on the "Options 2" page.
    void SetExcludes(const QStringList& patterns);
    void ShowExcludes();

    // The run's settings as the option controls hold them.
    void ReadControls(command_run::RunSettings& settings) const;
    // The run's host: the progress dialog walks (the directory list not watching
    // meanwhile), the directory list is pointed, the results window shows.
    tally::Outcome Walk(const command_run::WalkRequest& walk) override;
    bool PointAt(const QString& directory, bool found) override;
    void Display(const view::DisplayUnits& units, bool printOnce) override;
    void ShowSettings(const command_run::RunSettings& settings) override;
    std::optional<QString> AskResultsFile(const QString& title) override;
    void ShowHelp() override;
    script_output::TreemapPngWriter TreemapPng() const override;
    void EndRun() override;

    void BuildControls();
    void BuildOptions1(QWidget* page);
    void BuildOptions2(QWidget* page);
    void BuildCompare(QWidget* page);
    void BuildDialogs();
    void NameControls();
    void ConnectHandlers();
    void FirstPaintWork();
    void SelectDriveItem(const QString& mountPoint);
    void ShowDirectoryLabel();

    ProgressDialog& progress_;
    ResultsWindowHost* resultsHost_ = nullptr;
    tally::DirectoryResult result_;
    // The command line's run and the buttons' work on result_.
    const platform::Services services_;
    command_run::CommandRun run_{*this, result_, services_};

    // The command line: given by main(), run at the first paint.
    command_run::CommandOptions commandLine_;
    bool batch_ = false;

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
    QLabel* threadsLabel_;
    QSpinBox* threadsBox_;  // below 0: "Automatic", the walk's own sizing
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
    platform::FontDialog fontDialog_;
};

}  // namespace app
