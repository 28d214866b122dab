/*
 * Maps the platform's cursor kinds onto Qt's override-cursor stack and hands URLs to the desktop,
 * through two hooks that UseQtDesktop sets.
 */
#include "platform/drawing/qt_desktop.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

#include "platform/help.h"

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
    // Casting a null instance gives null too, so a call before the application object exists does
    // nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    // The stack is empty here, so at most this one cursor is on it.
    if (kind != CursorKind::Default) QGuiApplication::setOverrideCursor(QCursor(ShapeOf(kind)));
}

void UseQtDesktop() {
    SetCursorShower(ShowQtCursor);
    SetDesktopOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

}  // namespace platform
