#pragma once
// A window's reach by Tab alone: the controls that Tab and Shift+Tab give the focus to, from
// one control round to it again, and the controls a user expects them to reach.

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <string>

namespace testing_support {

// The object name of a control; for one without a name (Qt's own parts), a button's
// caption or else its class.
inline QString ControlName(const QWidget* w) {
    if (!w) return QStringLiteral("(none)");
    if (!w->objectName().isEmpty()) return w->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return QString(button->text()).remove(QLatin1Char('&'));
    return QString::fromLatin1(w->metaObject()->className());
}

// Presses Tab (Shift+Tab when backwards) in the focused control of the active window, from
// first, until the focus comes back to first or leaves the window, at most limit times.
// The names of the controls the focus went to, separated by ", ", first among them at the
// start and, when the cycle closed, at the end.
inline std::string TabCycle(QWidget* first, bool backwards = false, int limit = 60) {
    first->window()->show();
    first->window()->activateWindow();
    QApplication::setActiveWindow(first->window());
    first->setFocus(Qt::TabFocusReason);
    QStringList names{ControlName(QApplication::focusWidget())};
    for (int i = 0; i < limit; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at || at->window() != first->window()) break;
        // The tab character too, as a keyboard gives it: a field that takes it shows it.
        QKeyEvent press(QEvent::KeyPress, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier,
                        backwards ? QString() : QStringLiteral("\t"));
        QApplication::sendEvent(at, &press);
        QKeyEvent release(QEvent::KeyRelease, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                          backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(at, &release);
        names << ControlName(QApplication::focusWidget());
        if (QApplication::focusWidget() == first) break;
    }
    return names.join(QStringLiteral(", ")).toStdString();
}

// A cycle the other way round: the same controls in the opposite order.
inline std::string Reversed(const std::string& cycle) {
    QStringList names = QString::fromStdString(cycle).split(QStringLiteral(", "));
    std::reverse(names.begin(), names.end());
    return names.join(QStringLiteral(", ")).toStdString();
}

}  // namespace testing_support
