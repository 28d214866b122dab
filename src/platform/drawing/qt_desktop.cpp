/*
 * Sets the application-wide cursor and passes URLs to the system's opener or to the viewer given
 * at construction, whose absence is reported as false.
 */
#include "platform/drawing/qt_desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

namespace platform {

namespace {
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

void ShowQtCursor(CursorKind kind) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    // Override cursors form a stack, emptied just above, so repeated calls don't pile up and
    // Default leaves no override at all.
    if (kind != CursorKind::Default) QGuiApplication::setOverrideCursor(QCursor(ShapeOf(kind)));
}

bool QtDesktop::Open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool QtDesktop::ViewManual(const QUrl& url) {
    if (!viewer_) return false;
    viewer_(*this, url);
    return true;
}

}  // namespace platform
