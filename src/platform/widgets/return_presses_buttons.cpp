/*
 * An application-wide event filter turns a plain Return or Enter key press into a click on the
 * focused push or tool button.
 */
#include "platform/widgets/return_presses_buttons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace platform {

namespace {

class ReturnPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one is let through; with Ctrl, Shift
        // or Alt the key is left alone.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled()) return false;
        if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
            return false;
        // A dialog's default buttons take Return themselves.
        if (auto* push = qobject_cast<QPushButton*>(button);
            push && (push->autoDefault() || push->isDefault()))
            return false;
        // animateClick shows the button pressed and clicks it shortly after, so the filter returns
        // before the click handlers run.
        button->animateClick();
        return true;
    }
};

}  // namespace

void InstallReturnPressesButtons(QObject* parent) {
    qApp->installEventFilter(new ReturnPressesButtons(parent));
}

}  // namespace platform
