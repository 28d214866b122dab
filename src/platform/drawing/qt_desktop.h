#pragma once
// The Qt desktop: the application's override cursor, QDesktopServices as the opener, and
// the program's help window (when it has one) for the manual.

#include <QUrl>
#include <functional>
#include <utility>

#include "platform/desktop.h"

namespace platform {

// Shows kind as the application's override cursor; nothing without a QGuiApplication.
void ShowQtCursor(CursorKind kind);

class QtDesktop : public Desktop {
public:
    // viewer: shows the manual at a url in the program's help window, which asks this
    // desktop in turn; empty: there is none.
    using Viewer = std::function<void(Desktop& desktop, const QUrl& url)>;
    explicit QtDesktop(Viewer viewer = {}) : viewer_(std::move(viewer)) {}

    bool Open(const QUrl& url) override;
    bool ViewManual(const QUrl& url) override;

protected:
    void ShowCursor(CursorKind kind) override { ShowQtCursor(kind); }

private:
    Viewer viewer_;
};

}  // namespace platform
