#pragma once
// The "Setup Options" dialog: creates the program manager group and item, explains the
// Explorer link, closes. Created anew for every use with the main window as owner.

#include <QDialog>

class QPushButton;

namespace platform {
class Desktop;
class MessageResponder;
}  // namespace platform

namespace setup {

class DdeClientConv;

// What a showing of the dialog leaves for the main window to keep.
struct SetupOutcome {
    bool IconCreated = false;  // the icon exists, made in this run
};

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    // iconCreated: whether the icon has been created in this run already;
    // conversation: the main window's link to the program manager; desktop: where F1 opens
    // the help; boxes: where the dialog asks and tells (both outlive the dialog).
    SetupDialog(QWidget* owner, bool iconCreated, DdeClientConv& conversation,
                platform::Desktop& desktop, platform::MessageResponder& boxes);

    // Shows the dialog modally, the icon button disabled once the icon exists.
    SetupOutcome ShowSetup();

private:
    void IconsButtonClick();
    void AutoLinkButtonClick();
    void CloseButtonClick();

    QPushButton* iconsButton_;
    QPushButton* autoLinkButton_;
    QPushButton* closeButton_;
    bool iconCreated_;
    DdeClientConv& conversation_;
    platform::MessageResponder& boxes_;
};

}  // namespace setup
