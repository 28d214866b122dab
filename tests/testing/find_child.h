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

}  // namespace testing_support
