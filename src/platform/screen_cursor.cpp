#include "platform/screen_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
CursorKind current = CursorKind::Default;

Qt::CursorShape ShapeOf(CursorKind kind) {
    switch (kind) {
        case CursorKind::Hourglass:
            return Qt::WaitCursor;
        case CursorKind::SizeHorizontal:
            return Qt::SizeHorCursor;
        case CursorKind::Default:
            break;
    }
    return Qt::ArrowCursor;
}
}  // namespace

void SetScreenCursor(CursorKind kind) {
    current = kind;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (kind != CursorKind::Default) QGuiApplication::setOverrideCursor(QCursor(ShapeOf(kind)));
}

CursorKind ScreenCursor() {
    return current;
}

}  // namespace platform
