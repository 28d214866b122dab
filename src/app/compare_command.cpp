#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/directory_list_box.h"
#include "app/quillmere_form.h"
#include "app/totalling_form.h"
#include "platform/widgets/radio_group.h"
#include "results_file/compare_run.h"
#include "results_file/dialog_folder.h"

namespace {

// A path of the table (bytes) as the directory list takes it.
QString PathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

void TQuillmereForm::CompareButtonClick(QObject* sender) {
    using results_file::CompareKind;
    results_file::CompareRequest request;
    request.FromCommandLine = sender == this;
    if (request.FromCommandLine) {
        request.Kind = CmdCompare2.isEmpty() ? CompareKind::FileWithDisk : CompareKind::TwoFiles;
    } else {
        request.Kind =
            sender == Compare2FilesButton ? CompareKind::TwoFiles : CompareKind::FileWithDisk;
    }
    request.File1 = CmdCompare1;
    request.File2 = CmdCompare2;
    request.IncludeUnchanged = IncludeUnchangedCheck->isChecked();
    request.IncludeIncrease = IncludeUpCheck->isChecked();
    request.IncludeDecrease = IncludeDownCheck->isChecked();
    request.IncreaseText = MaxCompareEdit->text();
    request.DecreaseText = MinCompareEdit->text();
    request.ClusterText = ClusterEdit->text();
    request.Sort = tally::SortKeyOfItem(SortRadioGroup->ItemIndex());

    results_file::CompareHooks hooks;
    hooks.AskResultsFile = [this](const QString& title) -> std::optional<QString> {
        const QString ownTitle = OpenDialog1.Title;
        if (!title.isEmpty()) OpenDialog1.Title = title;
        OpenDialog1.InitialDir = results_file::InitialDialogFolder();
        OpenDialog1.FileName.clear();
        const bool chosen = OpenDialog1.Execute(this);
        OpenDialog1.Title = ownTitle;
        if (!chosen) return std::nullopt;
        return OpenDialog1.FileName;
    };
    hooks.PointAt = [this](const std::string& path) { return SetDirectory(PathOf(path)); };
    hooks.WalkPresentState = [this](tally::SizeValue cluster) {
        StartDir = QFile::encodeName(DirectoryListBox1->Directory()).toStdString();
        // The merge needs the present state in name order.
        return TotallingForm->Total(Result,
                                    {StartDir, cluster, tally::SortKey::Name, !CmdNoCancel});
    };
    if (results_file::RunComparison(Result, request, hooks) == tally::Outcome::Done) ShowResults();
}
