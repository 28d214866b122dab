#include <QLineEdit>

#include "app/directory_list_box.h"
#include "app/quillmere_form.h"
#include "platform/widgets/radio_group.h"
#include "tally/cluster_detect.h"

void TQuillmereForm::DetectButtonClick() {
    DetectClusterSize(true);
}

void TQuillmereForm::DetectClusterSize(bool interactive) {
    const auto text = tally::DetectClusterSize(DirectoryListBox1->Directory(),
                                               DetectByRadio->ItemIndex(), interactive);
    if (text) ClusterEdit->setText(*text);
}
