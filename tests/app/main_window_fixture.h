#pragma once
// The main window offscreen with its progress dialog and scripted message boxes, and its
// controls found by name as a user finds them by sight.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../testing/find_child.h"
#include "../testing/scripted_dialogs.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "app/directory_list.h"
#include "app/main_window.h"
#include "app/progress_dialog.h"
#include "platform/regional.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"

namespace app_testing {

// A main window with its progress dialog; scripted boxes while it lives, and scripted
// dialogs.
class MainWindowUnderTest {
public:
    // Lets posted work (the first paint's command line, label updates) run.
    static void RunEvents() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // Runs a command line as the first paint does, without ending the run: what its
    // switches ask for stays in force for the buttons pressed afterwards.
    void RunCommandLine(const QStringList& arguments) {
        form.SetCommandLine(
            command_run::ReadRunCommandLine(arguments, platform::SystemRegional(), services.Probe),
            false);
        form.ProcessCommandLine();
    }

    template <class Control>
    Control* Find(const char* name) const {
        return testing_support::Child<Control>(form, name);
    }
    QLineEdit* Edit(const char* name) const { return Find<QLineEdit>(name); }
    QCheckBox* Check(const char* name) const { return Find<QCheckBox>(name); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
    QLabel* Label(const char* name) const { return Find<QLabel>(name); }
    platform::RadioGroup* Group(const char* name) const { return Find<platform::RadioGroup>(name); }
    platform::ColorEdit* Colour(const char* name) const { return Find<platform::ColorEdit>(name); }
    app::DirectoryList* List() const { return Find<app::DirectoryList>("directoryList"); }
    QComboBox* Drives() const { return Find<QComboBox>("driveBox"); }
    QPushButton* ProgressCancel() const {
        return testing_support::Child<QPushButton>(progress, "cancelButton");
    }
    QLabel* ProgressLabel() const {
        return testing_support::Child<QLabel>(progress, "totallingLabel");
    }

    testing_support::TestServices services;
    testing_support::ScriptedMessages& messages = services.Messages;
    testing_support::ScriptedDialogs dialogs;
    app::ProgressDialog progress;
    app::MainWindow form{progress, services.Get(dialogs)};
};

class MainWindowFixture : public ::testing::Test, public MainWindowUnderTest {};

}  // namespace app_testing
