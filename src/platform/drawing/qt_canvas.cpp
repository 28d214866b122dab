#include "platform/drawing/qt_canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

namespace platform {

struct GlyphAdvances {
    GlyphAdvances(const QFont& font, QPaintDevice* device)
        : Metrics(font, device), MetricsF(font, device) {
        for (int c = 0; c < 128; ++c) Ascii[c] = MetricsF.horizontalAdvance(QChar(c));
        QChar printable[kLastPrintable - kFirstPrintable + 1];
        for (int c = kFirstPrintable; c <= kLastPrintable; ++c)
            printable[c - kFirstPrintable] = QChar(c);
        int count = std::size(printable);
        QRawFont::fromFont(QFont(font, device))
            .glyphIndexesForChars(printable, count, AsciiGlyphs + kFirstPrintable, &count);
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

    static constexpr int kFirstPrintable = 0x20, kLastPrintable = 0x7E;

    QFontMetrics Metrics;
    QFontMetricsF MetricsF;
    qreal Ascii[128];
    quint32 AsciiGlyphs[128] = {};  // of the printable ones in the face; 0 where it has none
    std::unordered_map<char32_t, qreal> Other;
};

GlyphWidths::GlyphWidths() = default;
GlyphWidths::~GlyphWidths() = default;

std::shared_ptr<GlyphAdvances> GlyphWidths::For(const CanvasFont& font, QPaintDevice* device) {
    const Key key{font.Face, font.PixelHeight, font.Bold, font.Italic, device->logicalDpiY()};
    auto& slot = advances_[key];
    if (!slot) slot = std::make_shared<GlyphAdvances>(QFontFrom(font), device);
    return slot;
}

namespace {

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

QtCanvas::QtCanvas(QPaintDevice* device, TextRuns runs, GlyphWidths* widths)
    : device_(device),
      runs_(runs),
      ownWidths_(widths ? nullptr : std::make_unique<GlyphWidths>()),
      widths_(widths ? widths : ownWidths_.get()),
      painter_(device) {
    SetFont(font_);
}

QtCanvas::~QtCanvas() {
    Flush();
}

void QtCanvas::SetFont(const CanvasFont& font) {
    if (advances_ && font == font_) return;
    Flush();
    font_ = font;
    advances_ = widths_->For(font, device_);
    const QFont qfont = QFontFrom(font);
    painter_.setFont(qfont);
    // The face the glyph indexes of advances_ are of.
    rawFont_ = QRawFont::fromFont(QFont(qfont, device_));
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
    if (opaque) Fill(box, brush_);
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
    if (clipped) {
        Flush();  // the text held back is not clipped
        painter_.setClipRect(box);
    }
    if (!(opaque && (inside || clipped))) Fill(textBox, brush_);
    const int baseline = y + advances_->Metrics.ascent();
    GlyphRun run;
    const bool plain = PlainGlyphs(utf8, left, baseline, run);
    if (plain && runs_ == TextRuns::Gathered && !clipped) {
        if (held_.Runs.empty()) held_.Font = rawFont_;
        held_.Add(std::move(run), textBox);
        return;
    }
    Flush();
    UseTextPen();
    if (plain) {
        DrawRun(rawFont_, run);
    } else {
        painter_.drawText(QPoint(left, baseline), QString::fromUtf8(utf8.data(), utf8.size()));
    }
    if (clipped) painter_.setClipping(false);
}

bool QtCanvas::PlainGlyphs(std::string_view utf8, int x, int baseline, GlyphRun& run) const {
    if (font_.Underline || font_.Italic) return false;
    run.Glyphs.reserve(utf8.size());
    run.Positions.reserve(utf8.size());
    qreal at = x;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        const quint32 glyph = c < 128 ? advances_->AsciiGlyphs[c] : 0;
        if (glyph == 0) return false;
        run.Glyphs.append(glyph);
        run.Positions.append(QPointF(at, baseline));
        at += advances_->Ascii[c];
    }
    return true;
}

void QtCanvas::HeldText::Add(GlyphRun&& run, const QRect& cell) {
    // A PDF page gives each glyph's place as an offset from the glyph before, with nine
    // significant digits; glyphs are placed in 64ths of a pixel, so only offsets under
    // 1,000 pixels are exact. A text further from the last one starts a run of its own,
    // placed from the origin, so that errors do not add up along the page.
    const auto near = [](const QPointF& a, const QPointF& b) {
        return std::abs(a.x() - b.x()) < 1000 && std::abs(a.y() - b.y()) < 1000;
    };
    if (Runs.empty() || !near(Runs.back().Positions.back(), run.Positions.front())) {
        Runs.push_back(std::move(run));
    } else {
        Runs.back().Glyphs += run.Glyphs;
        Runs.back().Positions += run.Positions;
    }
    if (cell.top() != Line.top() || cell.height() != Line.height()) {
        Before |= Line;
        Line = cell;
    } else {
        Line |= cell;
    }
}

void QtCanvas::DrawRun(const QRawFont& font, const GlyphRun& run) {
    QGlyphRun glyphs;
    glyphs.setRawFont(font);
    glyphs.setGlyphIndexes(run.Glyphs);
    glyphs.setPositions(run.Positions);
    painter_.drawGlyphRun(QPointF(0, 0), glyphs);
}

void QtCanvas::UseTextPen() {
    static const QPen kTextPen(Qt::black);
    if (painter_.pen() != kTextPen) painter_.setPen(kTextPen);
}

void QtCanvas::Flush() {
    if (held_.Runs.empty()) return;
    UseTextPen();
    for (const GlyphRun& run : held_.Runs) DrawRun(held_.Font, run);
    DiscardHeldText();
}

void QtCanvas::DiscardHeldText() {
    held_.Runs.clear();
    held_.Line = held_.Before = QRect();
}

void QtCanvas::FlushUnder(const QRect& rect, const QColor& color) {
    // Black on the black text leaves the same pixels in either order.
    const bool same = color == QColor(Qt::black) && rop_ == R2_COPYPEN;
    if (!same && held_.Covers(rect)) Flush();
}

void QtCanvas::Fill(const QRect& rect, const QColor& color) {
    FlushUnder(rect, color);
    // The painter's pen and brush are set only when they change: on a printer each
    // change is written out.
    if (painter_.pen().style() != Qt::NoPen) painter_.setPen(Qt::NoPen);
    if (painter_.brush().style() != Qt::SolidPattern || painter_.brush().color() != color)
        painter_.setBrush(color);
    painter_.drawRect(rect);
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
        FlushUnder(QRect(QPoint(x_, y_), QPoint(x, y)).normalized(), pen_);
        painter_.setPen(QPen(pen_, 1));
        painter_.drawLine(x_, y_, x, y);
    }
    MoveToEx(x, y);
}

void QtCanvas::FillLine(const QRect& rect) {
    if (rop_ == R2_NOT) {
        FlushUnder(rect, pen_);
        painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter_.fillRect(rect, Qt::black);
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        Fill(rect, pen_);
    }
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (left == right || top == bottom) return;
    const int width = right - left, height = bottom - top;
    Fill(QRect(left, top, width, height), brush_);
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
