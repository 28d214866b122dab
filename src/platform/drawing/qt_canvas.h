#pragma once
// The canvas on a Qt paint device: the results window's backing image or the printer.
// Text widths come from per-glyph advances cached per font, and text is drawn without
// kerning, so a measured width is the drawn width.

#include <QFont>
#include <QPainter>
#include <memory>

#include "platform/drawing/canvas.h"

class QPaintDevice;

namespace platform {

// The face, pixel height and style of a Qt font (a point size is taken at the screen's
// resolution).
CanvasFont CanvasFontFrom(const QFont& font);
QFont QFontFrom(const CanvasFont& font);

class QtCanvas : public Canvas {
public:
    // Paints on device from now until destroyed; device must outlive the canvas.
    explicit QtCanvas(QPaintDevice* device);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    QPainter& Painter() { return painter_; }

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

    struct GlyphAdvances;  // per font and device resolution

private:
    // A one-pixel line's rectangle in the pen colour, or inverted under R2_NOT.
    void FillLine(const QRect& rect);

    QPaintDevice* device_;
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
