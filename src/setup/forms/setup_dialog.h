#pragma once
// The "Setup Options" dialog: creates the program manager group and item, explains the
// Explorer link, closes. Created anew for every use with the main window as owner.

#include <QDialog>

class QPushButton;

namespace setup {

class DdeClientConv;

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // iconCreated: the main window's flag, set once the icon has been created in this run;
    // conversation: the main window's link to the program manager.
    SetupDialog(QWidget* owner, bool& iconCreated, DdeClientConv& conversation);

    // Shows the dialog modally, the icon button disabled once the icon exists.
    int ShowSetup();

    void IconsButtonClick();
    void AutoLinkButtonClick();
    void CloseButtonClick();

private:
    QPushButton* iconsButton_;
    QPushButton* autoLinkButton_;
    QPushButton* closeButton_;
    bool& iconCreated_;
    DdeClientConv& conversation_;
};

}  // namespace setup
