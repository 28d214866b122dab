#pragma once
// A drawing surface with the device-context model the results list is drawn in: a current
// pen, brush and font, a current position for lines, a text alignment, a raster mode, and
// integer device pixels. The same drawing code runs on the results window's backing image,
// on the printer page and, in tests, on a recording canvas.

#include <QColor>
#include <QString>
#include <cstdint>
#include <string_view>

namespace platform {

struct CanvasRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;   // exclusive
    int Bottom = 0;  // exclusive
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct CanvasFont {
    QString Face;
    int PixelHeight = 13;  // character height, internal leading excluded
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

struct TextMetrics {
    int Height = 0;  // ascent + descent
    int Ascent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
};

// Text alignment: one horizontal flag, combined with the vertical reference (top only here).
enum TextAlign : unsigned { TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_TOP = 0 };

// ExtTextOut options: ETO_CLIPPED clips the text to the rectangle; ETO_OPAQUE fills the
// rectangle with the brush colour first. Without ETO_OPAQUE the text's own cell is still
// drawn on the brush colour.
enum TextOutOptions : unsigned { ETO_OPAQUE = 2, ETO_CLIPPED = 4 };

// Raster modes of lines: R2_COPYPEN draws in the pen colour, R2_NOT inverts what is under
// the line, so drawing the same line twice restores the surface.
enum RasterOp { R2_NOT = 6, R2_COPYPEN = 13 };

class Canvas {
public:
    virtual ~Canvas() = default;

    // Pens are solid and one pixel wide.
    virtual void SetPenColor(const QColor& color) = 0;
    virtual QColor PenColor() const = 0;
    // Brushes are solid; the brush colour is also the background of text.
    virtual void SetBrushColor(const QColor& color) = 0;
    virtual QColor BrushColor() const = 0;
    virtual void SetFont(const CanvasFont& font) = 0;
    virtual const CanvasFont& Font() const = 0;

    virtual TextMetrics GetTextMetrics() = 0;
    // Width in pixels of UTF-8 text in the current font.
    virtual int TextWidth(std::string_view utf8) = 0;
    // True when, in the current font, a text's width follows from its characters' widths
    // alone and the ten digits are equally wide: then of two numbers written alike, the one
    // with more digits is the wider, and numbers with as many digits are equally wide.
    virtual bool DigitsTabular() = 0;

    virtual void SetTextAlign(unsigned align) = 0;
    virtual unsigned GetTextAlign() const = 0;
    // Draws UTF-8 text at (x, y) by the text alignment; y is the top of the text cell.
    virtual void ExtTextOut(int x, int y, unsigned options, const CanvasRect& rect,
                            std::string_view utf8) = 0;

    virtual void MoveToEx(int x, int y) = 0;
    // A line from the current position to (x, y), end point excluded; (x, y) becomes the
    // current position.
    virtual void LineTo(int x, int y) = 0;
    virtual void SetROP2(RasterOp mode) = 0;
    virtual RasterOp GetROP2() const = 0;

    // Outlined with the pen and filled with the brush; covers left..right-1 and
    // top..bottom-1, the corners given in either order. An empty span draws nothing.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;

    // The drawable area of the device.
    virtual CanvasRect ClipBox() const = 0;
};

}  // namespace platform
