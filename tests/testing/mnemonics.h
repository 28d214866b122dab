#pragma once
// Checks of a window's keyboard and assistive-technology reach: the accelerators (Alt+letter),
// to find any letter used twice where both controls can be reached at once (in the window
// itself, or on the same page of a tab widget: pages shown one at a time may share a letter),
// and the fields that have no accessible name.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <map>

namespace testing_support {

// The letter after a single "&" of text, in capitals; 0 when there is none.
inline QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// The page of a tab widget that holds widget, or nullptr for the window's own controls.
inline const QWidget* PageOf(const QWidget* widget) {
    for (const QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<const QTabWidget*>(w->parentWidget()->parentWidget());
            tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0)
            return w;
    }
    return nullptr;
}

// "Alt+S: Start / Compare 2 Saved Files" for each letter used twice; empty when none is.
inline QStringList MnemonicClashes(const QWidget& window) {
    std::map<std::pair<const QWidget*, QChar>, QStringList> used;
    auto note = [&](const QWidget* w, const QString& text) {
        const QChar letter = MnemonicOf(text);
        if (!letter.isNull()) used[{PageOf(w), letter}] << QString(text).remove(QLatin1Char('&'));
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) note(w, button->text());
        if (auto* label = qobject_cast<const QLabel*>(w); label && label->buddy())
            note(w, label->text());
        if (auto* box = qobject_cast<const QGroupBox*>(w)) note(w, box->title());
        if (auto* tabs = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) note(tabs, tabs->tabText(i));
    }
    QStringList clashes;
    for (const auto& [key, names] : used) {
        QStringList all = names;
        // The window's own letters clash with every page's too.
        if (key.first)
            if (auto it = used.find({nullptr, key.second}); it != used.end()) all << it->second;
        if (all.size() > 1)
            clashes << QStringLiteral("Alt+%1: %2")
                           .arg(key.second)
                           .arg(all.join(QStringLiteral(" / ")));
    }
    return clashes;
}

// The object names of the window's text fields, spin boxes and drop-down lists that have
// no name for assistive technology (no label buddy and no accessible name of their own).
inline QString UnnamedFields(const QWidget& window) {
    QStringList unnamed;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool field =
            (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
             !qobject_cast<QAbstractSpinBox*>(w->parentWidget())) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        if (!field) continue;
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(w);
        if (!shown || shown->text(QAccessible::Name).isEmpty()) unnamed << w->objectName();
    }
    return unnamed.join(QStringLiteral(", "));
}

}  // namespace testing_support
