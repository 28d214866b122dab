#pragma once
// The canvas on a Qt paint device: the results window's backing image or the printer.
// Text widths come from per-glyph advances kept per font, and text is drawn without
// kerning, so a measured width is the drawn width. Printable ASCII text is drawn as a run
// of glyphs placed by those advances, which is what Qt's text layout would place, without
// shaping it again.

#include <QFont>
#include <QPainter>
#include <QRawFont>
#include <QVector>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/drawing/canvas.h"

class QPaintDevice;

namespace platform {

// The face, pixel height and style of a Qt font (a point size is taken at the screen's
// resolution).
CanvasFont CanvasFontFrom(const QFont& font);
QFont QFontFrom(const CanvasFont& font);

// How the canvas's text reaches the device.
enum class TextRuns {
    Immediate,  // each text as it is drawn
    // Printable ASCII text held back, the glyphs of a line in one run, until something of
    // another colour is drawn over it, the font changes or Flush: on a printer each text
    // and each change between text and filling is a page object with its state.
    Gathered,
};

struct GlyphAdvances;  // of one font at one device resolution

// The glyph advances of the fonts drawn in, per font and device resolution. Measuring a
// font's glyphs costs more than drawing a window's rows, so what draws again and again on
// canvases it makes anew (a window at each resize, a printer at each page) keeps one for all
// of them.
class GlyphWidths {
public:
    GlyphWidths();
    ~GlyphWidths();
    GlyphWidths(const GlyphWidths&) = delete;
    GlyphWidths& operator=(const GlyphWidths&) = delete;

    std::shared_ptr<GlyphAdvances> For(const CanvasFont& font, QPaintDevice* device);

private:
    using Key = std::tuple<QString, int, bool, bool, int>;
    std::map<Key, std::shared_ptr<GlyphAdvances>> advances_;
};

class QtCanvas : public Canvas {
public:
    // Paints on device from now until destroyed (drawing the text held back first); device
    // must outlive the canvas. widths (outliving the canvas too) keeps the glyph advances it
    // measures; without it the canvas keeps its own.
    explicit QtCanvas(QPaintDevice* device, TextRuns runs = TextRuns::Immediate,
                      GlyphWidths* widths = nullptr);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    QPainter& Painter() { return painter_; }
    // Draws the text held back.
    void Flush();
    // Forgets the text held back, for a document that is abandoned.
    void DiscardHeldText();

    void SetPenColor(const QColor& color) override { pen_ = color; }
    QColor PenColor() const override { return pen_; }
    void SetBrushColor(const QColor& color) override { brush_ = color; }
    QColor BrushColor() const override { return brush_; }
    void SetFont(const CanvasFont& font) override;
    const CanvasFont& Font() const override { return font_; }
    TextMetrics GetTextMetrics() override;
    int TextWidth(std::string_view utf8) override;
    bool DigitsTabular() override;
    void SetTextAlign(unsigned align) override { align_ = align; }
    unsigned GetTextAlign() const override { return align_; }
    void ExtTextOut(int x, int y, unsigned options, const CanvasRect& rect,
                    std::string_view utf8) override;
    void MoveToEx(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetROP2(RasterOp mode) override { rop_ = mode; }
    RasterOp GetROP2() const override { return rop_; }
    void Rectangle(int left, int top, int right, int bottom) override;
    CanvasRect ClipBox() const override;

private:
    struct GlyphRun {
        QVector<quint32> Glyphs;
        QVector<QPointF> Positions;
    };
    // The text held back, in one font.
    struct HeldText {
        QRawFont Font;
        std::vector<GlyphRun> Runs;
        // Around the text cells of the glyphs: those of the last line of text (cells of the
        // same top and height), and all those before it.
        QRect Line, Before;
        bool Covers(const QRect& rect) const {
            return Line.intersects(rect) || Before.intersects(rect);
        }
        void Add(GlyphRun&& run, const QRect& cell);
    };

    // The glyphs of text with its first glyph at (x, baseline); false when the text needs
    // Qt's text layout (anything but printable ASCII, a glyph the face lacks, an italic or
    // underlined face).
    bool PlainGlyphs(std::string_view utf8, int x, int baseline, GlyphRun& run) const;
    void DrawRun(const QRawFont& font, const GlyphRun& run);
    void UseTextPen();
    // Draws the text held back when what is drawn next on rect in color would change it.
    void FlushUnder(const QRect& rect, const QColor& color);
    // rect in color, with no outline.
    void Fill(const QRect& rect, const QColor& color);
    // A one-pixel line's rectangle in the pen colour, or inverted under R2_NOT.
    void FillLine(const QRect& rect);

    QPaintDevice* device_;
    TextRuns runs_;
    std::unique_ptr<GlyphWidths> ownWidths_;  // when none was given
    GlyphWidths* widths_;
    HeldText held_;
    QRawFont rawFont_;  // the current font's face, for glyph runs
    QPainter painter_;
    QColor pen_ = Qt::black;
    QColor brush_ = Qt::white;
    CanvasFont font_;
    std::shared_ptr<GlyphAdvances> advances_;
    unsigned align_ = TA_LEFT | TA_TOP;
    RasterOp rop_ = R2_COPYPEN;
    int x_ = 0, y_ = 0;
};

}  // namespace platform
