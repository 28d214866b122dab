#pragma once
// Finds a window's control by its object name, for tests that press buttons and read fields
// as a user would. Fails the test when there is no such control.

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace testing_support {

template <class Control>
Control* Child(const QObject& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control) ADD_FAILURE() << "no control named " << name;
    return control;
}

// Base of a test's table of one window's controls: the members of the table are initialised
// with Find, which looks in the window given here.
class ControlsOf {
public:
    explicit ControlsOf(const QObject& window) : window_(window) {}

    template <class Control>
    Control* Find(const char* name) const {
        return Child<Control>(window_, name);
    }

private:
    const QObject& window_;
};

}  // namespace testing_support
