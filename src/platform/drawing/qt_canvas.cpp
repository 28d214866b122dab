#include "platform/drawing/qt_canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace platform {

struct QtCanvas::GlyphAdvances {
    GlyphAdvances(const QFont& font, QPaintDevice* device)
        : Metrics(font, device), MetricsF(font, device) {
        for (int c = 0; c < 128; ++c) Ascii[c] = MetricsF.horizontalAdvance(QChar(c));
    }
    qreal Advance(char32_t c) {
        if (c < 128) return Ascii[c];
        auto [it, added] = Other.try_emplace(c, 0);
        if (added) {
            const char32_t one[] = {c};
            it->second = MetricsF.horizontalAdvance(QString::fromUcs4(one, 1));
        }
        return it->second;
    }

    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    qreal Ascii[128];
    std::unordered_map<char32_t, qreal> Other;
};

namespace {

using AdvanceKey = std::tuple<QString, int, bool, bool, int>;

std::shared_ptr<QtCanvas::GlyphAdvances> AdvancesFor(const CanvasFont& font, QPaintDevice* device) {
    static std::map<AdvanceKey, std::shared_ptr<QtCanvas::GlyphAdvances>> cache;
    const AdvanceKey key{font.Face, font.PixelHeight, font.Bold, font.Italic,
                         device->logicalDpiY()};
    auto& slot = cache[key];
    if (!slot) slot = std::make_shared<QtCanvas::GlyphAdvances>(QFontFrom(font), device);
    return slot;
}

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra > s.size()) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (t & 0x3F);
    }
    i += extra;
    return c;
}

QRect ToQRect(const CanvasRect& r) {
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

}  // namespace

CanvasFont CanvasFontFrom(const QFont& font) {
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return {font.family(), pixels, font.bold(), font.italic(), font.underline()};
}

QFont QFontFrom(const CanvasFont& font) {
    QFont f(font.Face);
    f.setPixelSize(std::max(font.PixelHeight, 1));
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setKerning(false);
    return f;
}

QtCanvas::QtCanvas(QPaintDevice* device) : device_(device), painter_(device) {
    SetFont(font_);
}

QtCanvas::~QtCanvas() = default;

void QtCanvas::SetFont(const CanvasFont& font) {
    font_ = font;
    advances_ = AdvancesFor(font, device_);
    painter_.setFont(QFontFrom(font));
}

TextMetrics QtCanvas::GetTextMetrics() {
    const QFontMetrics& m = advances_->Metrics;
    return {m.height(), m.ascent(), std::max(m.height() - font_.PixelHeight, 0),
            std::max(m.leading(), 0), m.averageCharWidth()};
}

int QtCanvas::TextWidth(std::string_view utf8) {
    qreal width = 0;
    for (std::size_t i = 0; i < utf8.size();) width += advances_->Advance(NextCodePoint(utf8, i));
    return static_cast<int>(std::lround(width));
}

bool QtCanvas::DigitsTabular() {
    const qreal* digits = advances_->Ascii + '0';
    return std::all_of(digits, digits + 10, [&](qreal a) { return a == digits[0]; });
}

void QtCanvas::ExtTextOut(int x, int y, unsigned options, const CanvasRect& rect,
                          std::string_view utf8) {
    const QRect box = ToQRect(rect);
    const bool opaque = (options & ETO_OPAQUE) && box.isValid();
    if (opaque) painter_.fillRect(box, brush_);
    if (utf8.empty()) return;
    if ((options & ETO_CLIPPED) && !box.isValid()) return;
    const int width = TextWidth(utf8);
    int left = x;
    if ((align_ & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
    } else if (align_ & TA_RIGHT) {
        left = x - width;
    }
    const QRect textBox(left, y, width, advances_->Metrics.height());
    // Text inside its box needs no clip, nor a background where the box has one already
    // (an upright face draws within its advances). Each clip and fill is a page object
    // of its own on a printer.
    const bool inside = box.contains(textBox) && !font_.Italic;
    const bool clipped = (options & ETO_CLIPPED) && !inside;
    if (clipped) painter_.setClipRect(box);
    if (!(opaque && (inside || clipped))) painter_.fillRect(textBox, brush_);
    static const QPen kTextPen(Qt::black);
    if (painter_.pen() != kTextPen) painter_.setPen(kTextPen);
    painter_.drawText(QPoint(left, y + advances_->Metrics.ascent()),
                      QString::fromUtf8(utf8.data(), utf8.size()));
    if (clipped) painter_.setClipping(false);
}

void QtCanvas::MoveToEx(int x, int y) {
    x_ = x;
    y_ = y;
}

void QtCanvas::LineTo(int x, int y) {
    if (x == x_ && y != y_) {
        FillLine(y > y_ ? QRect(x, y_, 1, y - y_) : QRect(x, y + 1, 1, y_ - y));
    } else if (y == y_ && x != x_) {
        FillLine(x > x_ ? QRect(x_, y, x - x_, 1) : QRect(x + 1, y, x_ - x, 1));
    } else if (x != x_) {
        // Slanted lines are not used by the list; drawn plainly, end point included.
        painter_.setPen(QPen(pen_, 1));
        painter_.drawLine(x_, y_, x, y);
    }
    MoveToEx(x, y);
}

void QtCanvas::FillLine(const QRect& rect) {
    if (rop_ == R2_NOT) {
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.fillRect(rect, Qt::black);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter_.fillRect(rect, pen_);
    }
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) return;
    const int width = right - left, height = bottom - top;
    painter_.fillRect(QRect(left, top, width, height), brush_);
    // The outline's pieces do not overlap, so an inverting pen inverts each pixel once.
    FillLine(QRect(left, top, width, 1));
    if (height > 1) FillLine(QRect(left, bottom - 1, width, 1));
    if (height > 2) FillLine(QRect(left, top + 1, 1, height - 2));
    if (height > 2 && width > 1) FillLine(QRect(right - 1, top + 1, 1, height - 2));
}

CanvasRect QtCanvas::ClipBox() const {
    const qreal ratio = device_->devicePixelRatioF();
    return {0, 0, static_cast<int>(device_->width() / ratio),
            static_cast<int>(device_->height() / ratio)};
}

}  // namespace platform
