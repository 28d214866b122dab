#pragma once
// The treemap's surface on a canvas: the results window's image, the printed page and the
// exported PNG picture.

#include "platform/drawing/canvas.h"
#include "view/treemap/treemap_picture.h"

namespace view {

class CanvasTreemapSurface final : public TreemapSurface {
public:
    // Draws on canvas in its current font; canvas must outlive the surface.
    explicit CanvasTreemapSurface(platform::Canvas& canvas);

    void Fill(const TreemapRect& box, TreemapRgb fill, TreemapRgb frame) override;
    float TextWidth(std::string_view utf8) override;
    float LineHeight() override { return lineHeight_; }
    void Text(float x, float y, const TreemapRect& clip, std::string_view utf8, TreemapRgb colour,
              TreemapRgb background) override;

private:
    platform::Canvas& canvas_;
    float lineHeight_;
};

}  // namespace view
