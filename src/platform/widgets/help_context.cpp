/*
 * Keeps a help context as a dynamic property of a widget and finds it by walking up the parents.
 * F1 looks it up at each press, so a context set after InstallHelpKey counts too, while the Help
 * button opens the fixed context it was given.
 */
#include "platform/widgets/help_context.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>

#include "platform/help.h"

namespace platform {

namespace {
constexpr const char* kProperty = "quillmereHelpContext";
}

void SetHelpContext(QWidget* widget, int context) {
    widget->setProperty(kProperty, context);
}

int HelpContextOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // The pages are not parents of the tab bar, so the walk crosses over to the current page
        // and climbs from there.
        if (auto* bar = qobject_cast<const QTabBar*>(w)) {
            if (auto* tabs = qobject_cast<const QTabWidget*>(bar->parentWidget());
                tabs && tabs->currentWidget())
                w = tabs->currentWidget();
        }
        // A property never set reads as 0, the same as no context.
        const int context = w->property(kProperty).toInt();
        if (context != 0) return context;
    }
    return 0;
}

void InstallHelpKey(QWidget* window, Desktop& desktop, MessageResponder& boxes) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window, &desktop, &boxes] {
        QWidget* focus = QApplication::focusWidget();
        // With the focus outside window, the window's own context is used.
        const int context = HelpContextOf(focus && window->isAncestorOf(focus) ? focus : window);
        if (context != 0) ShowHelp(desktop, boxes, context);
    });
}

void AddHelpButton(QDialog& dialog, Desktop& desktop, MessageResponder& boxes, int context) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* help = box->addButton(QDialogButtonBox::Help);
        help->setAutoDefault(false);
        QObject::connect(box, &QDialogButtonBox::helpRequested, &dialog,
                         [&desktop, &boxes, context] { ShowHelp(desktop, boxes, context); });
    }
    SetHelpContext(&dialog, context);
    InstallHelpKey(&dialog, desktop, boxes);
}

}  // namespace platform
