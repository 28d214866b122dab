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
        if (auto* bar = qobject_cast<const QTabBar*>(w)) {
            if (auto* tabs = qobject_cast<const QTabWidget*>(bar->parentWidget());
                tabs && tabs->currentWidget())
                w = tabs->currentWidget();
        }
        const int context = w->property(kProperty).toInt();
        if (context != 0) return context;
    }
    return 0;
}

void InstallHelpKey(QWidget* window, Desktop& desktop) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, window);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window, &desktop] {
        QWidget* focus = QApplication::focusWidget();
        const int context = HelpContextOf(focus && window->isAncestorOf(focus) ? focus : window);
        if (context != 0) ShowHelp(desktop, context);
    });
}

void AddHelpButton(QDialog& dialog, Desktop& desktop, int context) {
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* help = box->addButton(QDialogButtonBox::Help);
        help->setAutoDefault(false);
        QObject::connect(box, &QDialogButtonBox::helpRequested, &dialog,
                         [&desktop, context] { ShowHelp(desktop, context); });
    }
    SetHelpContext(&dialog, context);
    InstallHelpKey(&dialog, desktop);
}

}  // namespace platform
