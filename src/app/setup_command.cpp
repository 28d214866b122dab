#include "app/quillmere_form.h"
#include "setup/dde_client_conv.h"
#include "setup/forms/setup_form.h"

// The link to the program manager is needed only while the dialog is open: it is made here
// with its fixed service, topic and application.
void TQuillmereForm::SetupButtonClick() {
    setup::DdeClientConv DdeClientConv1(QStringLiteral("PROGMAN"), QStringLiteral("PROGMAN"),
                                        QStringLiteral("PROGMAN.EXE"));
    TSetupForm SetupForm(this, IconCreated, DdeClientConv1);
    SetupForm.ShowSetup();
}
