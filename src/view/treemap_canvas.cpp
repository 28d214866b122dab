/*
 * Puts the treemap's boxes and labels on a platform canvas: float edges are rounded to whole
 * pixels and RGB values become pen and brush colours. The constructor takes the line height once
 * and sets the text alignment and raster mode for the drawing that follows, so the canvas needs
 * its label font before the surface is made.
 */
#include "view/treemap_canvas.h"

#include <cmath>

namespace view {

namespace {

QColor ColorOf(TreemapRgb rgb) {
    // fromRgb ignores the top byte, so a value without alpha comes out opaque.
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Edges on whole pixels, so that neighbours share their edge and leave no gap.
platform::CanvasRect Pixels(const TreemapRect& box) {
    return {static_cast<int>(std::lround(box.Left)), static_cast<int>(std::lround(box.Top)),
            static_cast<int>(std::lround(box.Right)), static_cast<int>(std::lround(box.Bottom))};
}

}  // namespace

CanvasTreemapSurface::CanvasTreemapSurface(platform::Canvas& canvas)
    : canvas_(canvas), lineHeight_(static_cast<float>(canvas.GetTextMetrics().Height)) {
    // Text hands over the top left corner of a label, which is the point this alignment expects.
    canvas_.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    canvas_.SetROP2(platform::R2_COPYPEN);
}

void CanvasTreemapSurface::Fill(const TreemapRect& box, TreemapRgb fill, TreemapRgb frame) {
    const platform::CanvasRect p = Pixels(box);
    canvas_.SetPenColor(ColorOf(frame));
    canvas_.SetBrushColor(ColorOf(fill));
    canvas_.Rectangle(p.Left, p.Top, p.Right, p.Bottom);
}

float CanvasTreemapSurface::TextWidth(std::string_view utf8) {
    return static_cast<float>(canvas_.TextWidth(utf8));
}

void CanvasTreemapSurface::Text(float x, float y, const TreemapRect& clip, std::string_view utf8,
                                TreemapRgb colour, TreemapRgb background) {
    canvas_.SetPenColor(ColorOf(colour));
    canvas_.SetBrushColor(ColorOf(background));
    canvas_.ExtTextOut(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                       platform::ETO_CLIPPED, Pixels(clip), utf8);
}

}  // namespace view
