#pragma once
// What the window system does to a window, for tests of windows that are not shown: a
// resize that reaches the window at once.

#include <QCoreApplication>
#include <QResizeEvent>
#include <QWidget>

namespace testing_support {

// Resizes window and delivers the resize event now, as a shown window gets it.
inline void ResizeTo(QWidget& window, int width, int height) {
    const QSize old = window.size();
    window.resize(width, height);
    QResizeEvent event(window.size(), old);
    QCoreApplication::sendEvent(&window, &event);
}

}  // namespace testing_support
