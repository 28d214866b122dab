#pragma once
// A canvas for tests: fixed text metrics, every character CharWidth pixels wide
// (BoldCharWidth in bold), and a record of everything drawn.

#include <map>
#include <string>
#include <vector>

#include "platform/drawing/canvas.h"

namespace platform {

struct RecordedText {
    int X, Y;
    unsigned Align, Options;
    CanvasRect Rect;
    std::string Text;
    CanvasFont Font;
    QColor Background;  // the brush colour
};

// A line as LineTo draws it: from (X1, Y1) to (X2, Y2), end point excluded.
struct RecordedLine {
    int X1, Y1, X2, Y2;
    QColor Pen;
    RasterOp Mode;
};

struct RecordedRectangle {
    int Left, Top, Right, Bottom;  // as given
    QColor Pen, Brush;
};

class RecordingCanvas : public Canvas {
public:
    TextMetrics Metrics{16, 13, 3, 0, 7};  // AveCharWidth becomes BoldCharWidth in bold
    int CharWidth = 7;
    int BoldCharWidth = 8;
    std::map<std::string, int, std::less<>> Widths;  // widths of particular texts, in any weight
    CanvasRect Clip{0, 0, 800, 600};

    std::vector<RecordedText> Texts;
    std::vector<RecordedLine> Lines;
    std::vector<RecordedRectangle> Rectangles;
    void ClearRecord();

    void SetPenColor(const QColor& color) override { pen_ = color; }
    QColor PenColor() const override { return pen_; }
    void SetBrushColor(const QColor& color) override { brush_ = color; }
    QColor BrushColor() const override { return brush_; }
    void SetFont(const CanvasFont& font) override { font_ = font; }
    const CanvasFont& Font() const override { return font_; }
    TextMetrics GetTextMetrics() override;
    int TextWidth(std::string_view utf8) override;
    // Every character is as wide as any other unless particular texts are given widths.
    bool DigitsTabular() override { return Widths.empty(); }
    void SetTextAlign(unsigned align) override { align_ = align; }
    unsigned GetTextAlign() const override { return align_; }
    void ExtTextOut(int x, int y, unsigned options, const CanvasRect& rect,
                    std::string_view utf8) override;
    void MoveToEx(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetROP2(RasterOp mode) override { rop_ = mode; }
    RasterOp GetROP2() const override { return rop_; }
    void Rectangle(int left, int top, int right, int bottom) override;
    CanvasRect ClipBox() const override { return Clip; }

private:
    QColor pen_ = Qt::black;
    QColor brush_ = Qt::white;
    CanvasFont font_;
    unsigned align_ = TA_LEFT | TA_TOP;
    RasterOp rop_ = R2_COPYPEN;
    int x_ = 0, y_ = 0;
};

}  // namespace platform
