#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "platform/widgets/radio_group.h"
#include "results_file/compare_run.h"
#include "results_file/dialog_folder.h"

namespace app {

namespace {

// A path of the table (bytes) as the directory list takes it.
QString PathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

void MainWindow::CompareButtonClick(QObject* sender) {
    using results_file::CompareKind;
    results_file::CompareRequest request;
    request.FromCommandLine = sender == this;
    if (request.FromCommandLine) {
        request.Kind =
            command_.Compare2.isEmpty() ? CompareKind::FileWithDisk : CompareKind::TwoFiles;
    } else {
        request.Kind =
            sender == compareFilesButton_ ? CompareKind::TwoFiles : CompareKind::FileWithDisk;
    }
    request.File1 = command_.Compare1;
    request.File2 = command_.Compare2;
    request.IncludeUnchanged = includeUnchangedCheck_->isChecked();
    request.IncludeIncrease = includeIncreasesCheck_->isChecked();
    request.IncludeDecrease = includeDecreasesCheck_->isChecked();
    request.IncreaseText = increaseEdit_->text();
    request.DecreaseText = decreaseEdit_->text();
    request.ClusterText = clusterSizeEdit_->text();
    request.SpaceOnDisk = spaceOnDiskCheck_->isChecked();
    request.Sort = tally::SortKeyOfItem(sortGroup_->ItemIndex());

    results_file::CompareHooks hooks;
    hooks.AskResultsFile = [this](const QString& title) -> std::optional<QString> {
        const QString ownTitle = openDialog_.Title;
        if (!title.isEmpty()) openDialog_.Title = title;
        openDialog_.InitialDir = results_file::InitialDialogFolder();
        openDialog_.FileName.clear();
        const bool chosen = openDialog_.Execute(this);
        openDialog_.Title = ownTitle;
        if (!chosen) return std::nullopt;
        return openDialog_.FileName;
    };
    hooks.PointAt = [this](const std::string& path) { return SetDirectory(PathOf(path)); };
    hooks.WalkPresentState = [this](tally::Counting counting) {
        // The merge needs the present state in name order.
        const WalkRequest walk{QFile::encodeName(CurrentDirectory()).toStdString(), counting,
                               tally::SortKey::Name, !command_.NoCancel, &excludes_};
        return Total(walk);
    };
    if (results_file::RunComparison(result_, request, hooks) == tally::Outcome::Done) ShowResults();
}

}  // namespace app
