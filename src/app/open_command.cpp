#include <QLineEdit>

#include "app/quillmere_form.h"
#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/radio_group.h"
#include "results_file/dialog_folder.h"
#include "results_file/results_file.h"
#include "tally/parse_size.h"
#include "tally/sort_dirs.h"

void TQuillmereForm::OpenButtonClick() {
    OpenResultsFile(QString());
}

void TQuillmereForm::OpenResultsFile(const QString& name) {
    // Parsed aside, so that a refused text leaves the former result as it was.
    tally::SizeValue threshold;
    if (!tally::ParseSizeField(MaxFilterEdit->text(), tally::SizeField::Filter, threshold)) return;
    Result.Filter.ListThreshold = threshold;
    Result.Filter.CompareMode = false;
    OpenDialog1.InitialDir = results_file::InitialDialogFolder();
    OpenDialog1.FileName.clear();
    if (name.isEmpty()) {
        if (!OpenDialog1.Execute(this)) return;
    } else {
        OpenDialog1.FileName = name;
    }
    if (results_file::ReadResultsFile(Result, OpenDialog1.FileName) != tally::Outcome::Done) return;
    {
        platform::Hourglass busy;
        tally::SortDirs(Result, tally::SortKeyOfItem(SortRadioGroup->ItemIndex()));
    }
    ShowResults();
}
