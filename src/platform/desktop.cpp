#include "platform/desktop.h"

#include <QDir>

#include "platform/help.h"
#include "platform/manual.h"
#include "platform/program_file.h"

namespace platform {

namespace {
// The innermost desktop in force; set and restored by DesktopInForce alone.
Desktop* inForce = nullptr;

QString DefaultHelpFile() {
    return QDir(ProgramDirectory()).filePath(QStringLiteral("QUILLMER.HLP"));
}

QString DefaultManual() {
    return QStringLiteral(":/manual/quillmere.html");
}
}  // namespace

QString Desktop::HelpFile() const {
    return helpFile_.isEmpty() ? DefaultHelpFile() : helpFile_;
}

QString Desktop::Manual() const {
    return manual_.isEmpty() ? DefaultManual() : manual_;
}

DesktopInForce::DesktopInForce(Desktop& desktop) : before_(inForce) {
    inForce = &desktop;
}

DesktopInForce::~DesktopInForce() {
    inForce = before_;
}

Desktop* DesktopInUse() {
    return inForce;
}

QString HelpFile() {
    return inForce ? inForce->HelpFile() : DefaultHelpFile();
}

QString Manual() {
    return inForce ? inForce->Manual() : DefaultManual();
}

void SetScreenCursor(CursorKind kind) {
    if (inForce) inForce->SetCursor(kind);
}

CursorKind ScreenCursor() {
    return inForce ? inForce->Cursor() : CursorKind::Default;
}

bool OpenWithDesktop(const QUrl& url) {
    return inForce && inForce->Open(url);
}

bool ViewManual(const QUrl& url) {
    return inForce && inForce->ViewManual(url);
}

}  // namespace platform
