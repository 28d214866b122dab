/*
 * Supplies the default help paths when none is set, and shows the hourglass cursor for as long as
 * an Hourglass object lives.
 */
#include "platform/desktop.h"

#include <QDir>

#include "platform/program_file.h"

namespace platform {

namespace {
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

Hourglass::Hourglass(Desktop& desktop) : desktop_(desktop) {
    desktop_.SetCursor(CursorKind::Hourglass);
}

// Sets the default cursor, not the one shown before, so an inner Hourglass ends an outer one's
// too.
Hourglass::~Hourglass() {
    desktop_.SetCursor(CursorKind::Default);
}

}  // namespace platform
