// Quillmere: shows where the space on a drive goes.
#include <QApplication>

#include "app/quillmere_form.h"
#include "app/totalling_form.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_message_responder.h"

namespace {
// Without a display the program runs on the offscreen platform, in batch mode.
void ChooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
}  // namespace

int main(int argc, char** argv) {
    ChooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    const bool batch = QGuiApplication::platformName() == QLatin1String("offscreen");
    platform::QtMessageResponder desktopBoxes;
    if (!batch) platform::SetMessageResponder(&desktopBoxes);

    TQuillmereForm mainForm;
    TTotallingForm totallingForm;
    mainForm.Arguments = QApplication::arguments().mid(1);
    mainForm.show();
    const int status = QApplication::exec();

    platform::SetMessageResponder(nullptr);
    if (batch && platform::DefaultBatchResponder().WarningOrErrorShown()) return 1;
    return status;
}
