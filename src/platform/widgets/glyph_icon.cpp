/*
 * Builds icons from the desktop's theme, with Qt's standard icon as the fallback. For the computer
 * and the hard disk that fallback is wrapped in an icon engine, which chooses for each request
 * between the stock pixmap and a vector drawing. Requests through pixmap and paint both end in
 * scaledPixmap, where the choice is made. The drawing functions work in fractions of a square, so
 * one drawing serves all sizes.
 */
#include "platform/widgets/glyph_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>
#include <functional>
#include <utility>

namespace platform {

namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// A computer: a monitor with its screen, on a stand.
void DrawComputer(QPainter& p, const QRectF& r) {
    const qreal s = r.width();
    // Turns fractions of the square into painter coordinates: with r 100 wide at the origin,
    // at(0.06, 0.1, 0.88, 0.6) starts at (6, 10) and is 88 by 60. Heights scale by the width too,
    // so r must be square.
    auto at = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(r.left() + x * s, r.top() + y * s, w * s, h * s);
    };
    p.setPen(QPen(QColor(40, 40, 40), s / 16));
    p.setBrush(QColor(70, 70, 70));
    p.drawRoundedRect(at(0.06, 0.1, 0.88, 0.6), s / 16, s / 16);
    p.setPen(Qt::NoPen);
    QLinearGradient screen(at(0.14, 0.17, 0, 0).topLeft(), at(0.86, 0.63, 0, 0).topLeft());
    screen.setColorAt(0, QColor(150, 200, 245));
    screen.setColorAt(1, QColor(40, 110, 200));
    p.setBrush(screen);
    p.drawRect(at(0.14, 0.17, 0.72, 0.46));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(at(0.43, 0.7, 0.14, 0.12));
    // The foot starts at 0.8, before the stand ends at 0.82, so no gap shows between them.
    p.drawRoundedRect(at(0.24, 0.8, 0.52, 0.1), s / 24, s / 24);
}

// A hard disk drive: a box with a slot and a lamp.
void DrawDrive(QPainter& p, const QRectF& r) {
    const qreal s = r.width();
    auto at = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(r.left() + x * s, r.top() + y * s, w * s, h * s);
    };
    p.setPen(QPen(QColor(60, 60, 60), s / 16));
    // Both points have the same x, so the shade runs straight down, from the box's top to its
    // bottom (0.28 + 0.44 = 0.72).
    QLinearGradient body(at(0, 0.28, 0, 0).topLeft(), at(0, 0.72, 0, 0).topLeft());
    body.setColorAt(0, QColor(200, 200, 200));
    body.setColorAt(1, QColor(130, 130, 130));
    p.setBrush(body);
    p.drawRoundedRect(at(0.06, 0.28, 0.88, 0.44), s / 12, s / 12);
    p.setPen(QPen(QColor(80, 80, 80), s / 20));
    p.drawLine(at(0.16, 0.5, 0, 0).topLeft(), at(0.6, 0.5, 0, 0).topLeft());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(at(0.72, 0.44, 0.12, 0.12));
}

// Qt's own pixel art where it has enough pixels for the scale, a drawing where it has not
// (the computer and the drive exist at 16 pixels only, and are blurred when enlarged).
class SharpGlyph : public QIconEngine {
public:
    SharpGlyph(QIcon art, Drawing draw) : art_(std::move(art)), draw_(std::move(draw)) {}

    // size is in device pixels (the logical size times scale), as QIcon asks for it.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The ratio passed on is 1.0 because size counts device pixels already. At scale 2 a 16
        // pixel glyph asks for 32, which art of 16 pixels cannot fill, so it is drawn.
        if (scale <= 1 || HasPixelsFor(size)) return art_.pixmap(size, 1.0, mode, state);
        QPixmap pixmap(size);
        // A new QPixmap's pixels are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled) painter.setOpacity(0.4);
        const qreal side = std::min(size.width(), size.height());
        // The drawing is centred: 48 by 32 pixels give a square of 32 at x 8, y 0.
        draw_(painter, QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side));
        return pixmap;
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        QPixmap pixmap = scaledPixmap(rect.size() * scale, mode, state, scale);
        pixmap.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, pixmap);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return art_.availableSizes(mode, state);
    }
    // QIcon clones the engine when a shared icon is about to change; the copy has its own art and
    // drawing.
    QIconEngine* clone() const override { return new SharpGlyph(art_, draw_); }

private:
    // One size must cover both width and height; with no sizes listed the answer is false.
    bool HasPixelsFor(const QSize& pixels) const {
        for (const QSize& s : art_.availableSizes())
            if (s.width() >= pixels.width() && s.height() >= pixels.height()) return true;
        return false;
    }

    QIcon art_;
    Drawing draw_;
};

}  // namespace

QIcon GlyphIcon(const char* themeName, QStyle::StandardPixmap fallback) {
    const QIcon standard = QApplication::style()->standardIcon(fallback);
    QIcon own = standard;
    // The QIcon takes ownership of the engine.
    if (fallback == QStyle::SP_ComputerIcon) own = QIcon(new SharpGlyph(standard, DrawComputer));
    if (fallback == QStyle::SP_DriveHDIcon) own = QIcon(new SharpGlyph(standard, DrawDrive));
    return QIcon::fromTheme(QLatin1String(themeName), own);
}

}  // namespace platform
