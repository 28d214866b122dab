#pragma once
// The treemap drawn: each tile filled and framed, labelled with its name and size where
// they fit. Drawn on a surface that the window's canvas, the printed page and the exported
// SVG and PNG pictures each provide, so that all of them show the same picture.

#include <cstdint>
#include <string_view>

#include "tally/dir_table.h"
#include "view/text/display_units.h"
#include "view/treemap/treemap_layout.h"

namespace view {

// A colour as 0xRRGGBB.
using TreemapRgb = std::uint32_t;

class TreemapSurface {
public:
    virtual ~TreemapSurface() = default;
    // Fills box (edges in pixels, rounded as the surface needs) with fill, framed by a
    // line of one pixel inside its edges in frame (none when frame is fill).
    virtual void Fill(const TreemapRect& box, TreemapRgb fill, TreemapRgb frame) = 0;
    // The width and the line height, in pixels, of UTF-8 text in the label font.
    virtual float TextWidth(std::string_view utf8) = 0;
    virtual float LineHeight() = 0;
    // UTF-8 text with its top left corner at (x, y), clipped to clip, over a tile filled
    // with background.
    virtual void Text(float x, float y, const TreemapRect& clip, std::string_view utf8,
                      TreemapRgb colour, TreemapRgb background) = 0;
};

struct TreemapLook {
    DisplayUnits Units;  // of the sizes in the labels
    // The fill of a directory at each depth, in turn; files a lighter shade of their
    // directory's; what is too small to draw one by one, one grey.
    TreemapRgb Depths[6] = {0x8DB6E2, 0xE8C07D, 0x9CD08F, 0xD9A0C8, 0x8FD3CF, 0xD8CF84};
    TreemapRgb Small = 0xB8B8B8;
    TreemapRgb Frame = 0x404040;
    TreemapRgb Label = 0x000000;
    // A comparison: growth and shrinkage, paler the smaller a tile's share of the largest
    // change shown (vermilion and blue, told apart with red-green colour blindness too);
    // a directory of no net change grey; a new or gone one framed in white.
    TreemapRgb Growth = 0xD55E00;
    TreemapRgb Shrinkage = 0x0072B2;
    TreemapRgb Unchanged = 0xDDDDDD;
    TreemapRgb Marked = 0xFFFFFF;
};

// The label band a layout leaves at the top of a directory for a surface's line height,
// frames and the smallest tile for the size of a screen's pixel on it.
TreemapOptions TreemapOptionsFor(float lineHeight, float pixel = 1);

// Draws map (laid out from r) on surface. A comparison's change is strong or pale by its
// share of the tile's later size when later is given (the weights map was laid out with),
// else by its share of the largest change drawn.
void DrawTreemap(const Treemap& map, const tally::DirectoryResult& r, const TreemapLook& look,
                 TreemapSurface& surface, const LaterWeights* later = nullptr);

// Lays out the map of r from root in bounds and draws it on surface: a result by its sizes
// as counted; a comparison by its later sizes (LaterWeights) when its table knows them,
// else (a saved comparison opened) by its changes (ChangeWeights), with the legend of its
// colours in a line at the bottom of bounds. pixel: the size of a screen's pixel on the surface
// (a printer's are smaller), the width of the frames and the side of the smallest tile.
Treemap PaintTreemap(const tally::DirectoryResult& r, std::int32_t root, TreemapRect bounds,
                     const TreemapLook& look, TreemapSurface& surface, float pixel = 1);

}  // namespace view
