#pragma once
// Checks of a window's keyboard and assistive-technology reach: the accelerators (Alt+letter),
// to find any letter used twice where both controls can be reached at once (in the window
// itself, or on the same page of a tab widget: pages shown one at a time may share a letter),
// and the fields that have no accessible name or the name of another.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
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

// The window's fields as assistive technology lists them: text fields and boxes, spin
// boxes, drop-down lists, lists and tab widgets, without the parts Qt builds inside its
// own fields.
inline QList<QWidget*> Fields(const QWidget& window) {
    QList<QWidget*> fields;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        bool inner = false;
        for (QWidget* up = w->parentWidget(); up && up != &window; up = up->parentWidget())
            inner = inner || qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up);
        const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w) ||
                           qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabWidget*>(w);
        if (field && !inner) fields << w;
    }
    return fields;
}

// The object names of the window's fields that have no name for assistive technology (no
// label buddy and no accessible name of their own), then those whose name another field of
// the window has too ("twice: a, b").
inline QString UnnamedFields(const QWidget& window) {
    QStringList unnamed;
    std::map<QString, QStringList> byName;
    for (QWidget* w : Fields(window)) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(w);
        const QString name = shown ? shown->text(QAccessible::Name) : QString();
        if (name.isEmpty()) {
            unnamed << w->objectName();
        } else {
            byName[name] << w->objectName();
        }
    }
    for (const auto& [name, holders] : byName)
        if (holders.size() > 1)
            unnamed
                << QStringLiteral("twice \"%1\": %2").arg(name, holders.join(QStringLiteral(" ")));
    return unnamed.join(QStringLiteral(", "));
}

}  // namespace testing_support
