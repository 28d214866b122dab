#include "view/treemap/treemap_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/shown_bytes.h"

namespace view {

namespace {

constexpr float kPad = 2;  // between a frame and its label

// colour brought the share t (0..1) of the way to white.
TreemapRgb Lighter(TreemapRgb colour, float t) {
    TreemapRgb out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float c = static_cast<float>((colour >> shift) & 0xFF);
        out |= static_cast<TreemapRgb>(c + (255 - c) * t) << shift;
    }
    return out;
}

// A tile's change in a comparison: its directory's net change, or that of its files.
double ChangeOf(const TreemapTile& tile, const tally::DirectoryResult& r) {
    const tally::TDirRecord& rec = r.Record(tile.Record);
    return static_cast<double>(
        (tile.Kind == TileKind::OwnFiles ? rec.OwnSize : rec.TotalSize).Widen());
}

// The colour of a change: paler the smaller its share of the largest change drawn.
TreemapRgb ChangeColour(double change, double largest, const TreemapLook& look) {
    if (change == 0 || largest <= 0) return look.Unchanged;
    const double share = std::sqrt(std::min(std::fabs(change) / largest, 1.0));
    const float pale = static_cast<float>(1 - std::max(share, 0.15));
    return Lighter(change > 0 ? look.Growth : look.Shrinkage, pale);
}

TreemapRgb FillOf(const TreemapTile& tile, const TreemapLook& look) {
    if (tile.Kind == TileKind::Small) return look.Small;
    const int depth = tile.Kind == TileKind::OwnFiles ? tile.Depth - 1 : tile.Depth;
    const TreemapRgb dir = look.Depths[depth % std::size(look.Depths)];
    return tile.Kind == TileKind::OwnFiles ? Lighter(dir, 0.55f) : dir;
}

// A growth's size text, signed.
std::string Growth(const std::string& size) {
    std::string text(1, '+');
    text += size;
    return text;
}

// The name of a directory as a label: the start path for the start directory.
std::string NameOf(const tally::DirectoryResult& r, std::int32_t record) {
    const tally::TDirRecord& rec = r.Record(record);
    return platform::EscapedText(rec.Parent < 0 ? std::string_view(r.Header().ResultPath)
                                                : rec.Name.View());
}

// The label of a tile, in its band when it has one (a directory whose contents lie
// below it), else on one or two lines at its top left; nothing where the first part
// does not fit.
void Label(const TreemapTile& tile, const tally::DirectoryResult& r, const TreemapLook& look,
           TreemapRgb fill, float line, TreemapSurface& surface) {
    const TreemapRect& b = tile.Box;
    if (b.Height() < line + 2 * kPad || b.Width() < 4 * line) return;
    const tally::TDirRecord& rec = r.Record(tile.Record);
    std::string name;
    tally::SizeValue size = rec.TotalSize;
    if (tile.Kind == TileKind::Directory) {
        name = NameOf(r, tile.Record);
    } else if (tile.Kind == TileKind::OwnFiles) {
        name = "files";
        size = rec.OwnSize;
    } else {
        return;
    }
    std::string sizeText = FormatSize(look.Units, size, true);
    if (r.Filter().CompareMode) {
        if (!size.IsNegative() && !size.IsZero()) sizeText = Growth(sizeText);
        if (tile.Kind == TileKind::Directory && (rec.Marks & tally::kMarkNew)) name += " (new)";
        if (tile.Kind == TileKind::Directory && (rec.Marks & tally::kMarkGone)) name += " (gone)";
    }
    const TreemapRect clip{b.Left + kPad, b.Top + 1, b.Right - kPad, b.Bottom - 1};
    const float x = b.Left + kPad;
    const float y = b.Top + 1;
    const float nameWidth = surface.TextWidth(name);
    if (nameWidth > clip.Width()) return;
    const std::string both = name + "  " + sizeText;
    if (surface.TextWidth(both) <= clip.Width()) {
        surface.Text(x, y, clip, both, look.Label, fill);
        return;
    }
    surface.Text(x, y, clip, name, look.Label, fill);
    if (b.Height() >= 2 * line + 2 && surface.TextWidth(sizeText) <= clip.Width())
        surface.Text(x, y + line, clip, sizeText, look.Label, fill);
}

}  // namespace

TreemapOptions TreemapOptionsFor(float lineHeight, float pixel) {
    return {.Border = pixel, .HeaderHeight = lineHeight + pixel, .MinArea = pixel * pixel};
}

void DrawTreemap(const Treemap& map, const tally::DirectoryResult& r, const TreemapLook& look,
                 TreemapSurface& surface) {
    const float line = surface.LineHeight();
    const bool compare = r.Filter().CompareMode;
    double largest = 0;
    if (compare)
        for (const TreemapTile& tile : map.Tiles())
            if (tile.Kind != TileKind::Small && tile.Record != map.Root())
                largest = std::max(largest, std::fabs(ChangeOf(tile, r)));
    for (const TreemapTile& tile : map.Tiles()) {
        const TreemapRect& b = tile.Box;
        const bool directory = tile.Kind == TileKind::Directory;
        TreemapRgb fill = FillOf(tile, look);
        TreemapRgb frame = look.Frame;
        if (compare && tile.Kind != TileKind::Small) {
            fill = ChangeColour(ChangeOf(tile, r), largest, look);
            if (directory && (r.Record(tile.Record).Marks & (tally::kMarkNew | tally::kMarkGone)))
                frame = look.Marked;
        }
        const bool framed = b.Width() >= 3 && b.Height() >= 3 && directory;
        surface.Fill(b, fill, framed ? frame : fill);
        Label(tile, r, look, fill, line, surface);
    }
}

namespace {

// The legend of a comparison's colours, in one line from (left, top).
void DrawLegend(float left, float top, float right, const TreemapLook& look,
                TreemapSurface& surface) {
    const float line = surface.LineHeight();
    const TreemapRect band{left, top, right, top + line + 4};
    surface.Fill(band, 0xFFFFFF, 0xFFFFFF);
    float x = left + 4;
    const struct {
        TreemapRgb Fill;
        TreemapRgb Frame;
        const char* Text;
    } keys[] = {
        {look.Growth, look.Growth, "grew"},
        {Lighter(look.Growth, 0.7f), Lighter(look.Growth, 0.7f), "grew a little"},
        {look.Shrinkage, look.Shrinkage, "shrank"},
        {Lighter(look.Shrinkage, 0.7f), Lighter(look.Shrinkage, 0.7f), "shrank a little"},
        {look.Unchanged, look.Unchanged, "no change"},
        {look.Unchanged, look.Marked, "white frame: new or gone"},
    };
    for (const auto& key : keys) {
        const float side = line - 2;
        const TreemapRect swatch{x, top + 3, x + side, top + 3 + side};
        surface.Fill({swatch.Left - 1, swatch.Top - 1, swatch.Right + 1, swatch.Bottom + 1},
                     look.Frame, look.Frame);
        surface.Fill(swatch, key.Fill, key.Frame == key.Fill ? key.Fill : key.Frame);
        x += side + 4;
        const float width = surface.TextWidth(key.Text);
        if (x + width > right) return;
        surface.Text(x, top + 2, band, key.Text, look.Label, 0xFFFFFF);
        x += width + 14;
    }
}

}  // namespace

Treemap PaintTreemap(const tally::DirectoryResult& r, std::int32_t root, TreemapRect bounds,
                     const TreemapLook& look, TreemapSurface& surface, float pixel) {
    const float line = surface.LineHeight();
    const bool compare = r.Filter().CompareMode;
    if (compare) bounds.Bottom -= line + 4;
    const Treemap map =
        compare ? Treemap::Lay(r, ChangeWeights(r), root, bounds, TreemapOptionsFor(line, pixel))
                : Treemap::Lay(r, CountedWeights(r), root, bounds, TreemapOptionsFor(line, pixel));
    DrawTreemap(map, r, look, surface);
    if (compare) DrawLegend(bounds.Left, bounds.Bottom, bounds.Right, look, surface);
    return map;
}

}  // namespace view
