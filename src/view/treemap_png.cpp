/*
 * Draws the tree from record 0 on a white image in memory, through the canvas surface, then
 * encodes the image as PNG into the device given.
 */
#include "view/treemap_png.h"

#include <QImage>
#include <tuple>

#include "platform/drawing/qt_canvas.h"
#include "view/treemap/treemap_picture.h"
#include "view/treemap_canvas.h"

namespace view {

bool WriteTreemapPng(const tally::DirectoryResult& r, const DisplayUnits& units, QIODevice& out) {
    constexpr int kWidth = 1600;
    constexpr int kHeight = 1000;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block destroys the canvas, and its hold on the image, before save reads the pixels.
        platform::QtCanvas canvas(&image);
        canvas.SetFont({QStringLiteral("Liberation Sans"), 12});
        CanvasTreemapSurface surface(canvas);
        TreemapLook look;
        look.Units = units;
        std::ignore = PaintTreemap(r, 0, {0, 0, kWidth, kHeight}, look, surface);
    }
    return image.save(&out, "PNG");
}

}  // namespace view
