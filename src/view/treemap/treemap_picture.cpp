/*
 * Paints a treemap and, for a comparison, a legend under it, through the surface it is given.
 * PaintTreemap measures the legend, takes its height off the bounds, picks the weights, lays out
 * the map and draws it. DrawTreemap then goes through the tiles in layout order, choosing fill and
 * frame before the label is written over them. In a comparison the colours tell the change while
 * the areas come from the later sizes when the result has them, otherwise from the amounts of
 * change.
 */
#include "view/treemap/treemap_picture.h"

#include <algorithm>
#include <array>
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
        // Each 8-bit channel moves on its own: 128 with t = 0.5 becomes 191.5, cut to 191.
        const float c = static_cast<float>((colour >> shift) & 0xFF);
        out |= static_cast<TreemapRgb>(c + (255 - c) * t) << shift;
    }
    return out;
}

// A tile's change in a comparison: its directory's net change, or that of its files.
double ChangeOf(const TreemapTile& tile, const tally::DirectoryResult& r) {
    // A Small tile would get the total of the directory it lies in, so callers leave those tiles
    // out.
    const tally::TDirRecord& rec = r.Record(tile.Record);
    return static_cast<double>(
        (tile.Kind == TileKind::OwnFiles ? rec.OwnSize : rec.TotalSize).Widen());
}

// The colour of a change: paler the smaller its share of reference (the tile's later size,
// or the largest change drawn).
TreemapRgb ChangeColour(double change, double reference, const TreemapLook& look) {
    // Returning here also keeps a zero reference out of the division below.
    if (change == 0 || reference <= 0) return look.Unchanged;
    // The share is capped at 1 because a change can exceed its reference. The root makes small
    // shares easier to see: a quarter of the reference gives 0.5, halfway to white.
    const double share = std::sqrt(std::min(std::fabs(change) / reference, 1.0));
    // The floor of 0.15 keeps even the slightest change at most 0.85 of the way to white.
    const float pale = static_cast<float>(1 - std::max(share, 0.15));
    return Lighter(change > 0 ? look.Growth : look.Shrinkage, pale);
}

TreemapRgb FillOf(const TreemapTile& tile, const TreemapLook& look) {
    if (tile.Kind == TileKind::Small) return look.Small;
    // The layout puts an own-files tile one level below its directory; taking that off gives a
    // paler shade of the directory's own colour.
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
    return platform::EscapedName(rec.Parent < 0 ? std::string_view(r.Header().ResultPath)
                                                : rec.Name.View());
}

// The label of a tile, in its band when it has one (a directory whose contents lie
// below it), else on one or two lines at its top left; nothing where the first part
// does not fit.
void Label(const TreemapTile& tile, const tally::DirectoryResult& r, const TreemapLook& look,
           TreemapRgb fill, float line, TreemapSurface& surface) {
    const TreemapRect& b = tile.Box;
    // With a line height of 12, a tile must be at least 16 high and 48 wide; smaller ones are
    // skipped before any text is made or measured.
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
        // In a comparison the sizes are changes. FormatSize already writes the "-" of a shrinkage,
        // so only growth needs a sign here.
        if (!size.IsNegative() && !size.IsZero()) sizeText = Growth(sizeText);
        if (tile.Kind == TileKind::Directory && (rec.Marks & tally::kMarkNew)) name += " (new)";
        if (tile.Kind == TileKind::Directory && (rec.Marks & tally::kMarkGone)) name += " (gone)";
    }
    const TreemapRect clip{b.Left + kPad, b.Top + 1, b.Right - kPad, b.Bottom - 1};
    const float x = b.Left + kPad;
    const float y = b.Top + 1;
    const float nameWidth = surface.TextWidth(name);
    // A name that does not fit whole is left out, rather than cut off by the clip.
    if (nameWidth > clip.Width()) return;
    const std::string both = name + "  " + sizeText;
    if (surface.TextWidth(both) <= clip.Width()) {
        surface.Text(x, y, clip, both, look.Label, fill);
        return;
    }
    surface.Text(x, y, clip, name, look.Label, fill);
    // Text starts 1 below the top and the clip ends 1 above the bottom, so two lines need exactly
    // 2 * line + 2.
    if (b.Height() >= 2 * line + 2 && surface.TextWidth(sizeText) <= clip.Width())
        surface.Text(x, y + line, clip, sizeText, look.Label, fill);
}

}  // namespace

TreemapOptions TreemapOptionsFor(float lineHeight, float pixel) {
    // The band holds one line of text plus one pixel, and entries smaller than one pixel's area
    // are merged.
    return {.Border = pixel, .HeaderHeight = lineHeight + pixel, .MinArea = pixel * pixel};
}

void DrawTreemap(const Treemap& map, const tally::DirectoryResult& r, const TreemapLook& look,
                 TreemapSurface& surface, const LaterWeights* later) {
    const float line = surface.LineHeight();
    const bool compare = r.Filter().CompareMode;
    double largest = 0;
    // Without later sizes, colours are relative to the largest change drawn. The tiles of the root
    // record, its own files included, do not count, since the root's net change could make all
    // others pale; ChangeColour caps their share instead.
    if (compare && !later)
        for (const TreemapTile& tile : map.Tiles())
            if (tile.Kind != TileKind::Small && tile.Record != map.Root())
                largest = std::max(largest, std::fabs(ChangeOf(tile, r)));
    // Parents come before their contents in Tiles, so this order must stay or a directory would
    // cover what lies in it.
    for (const TreemapTile& tile : map.Tiles()) {
        const TreemapRect& b = tile.Box;
        const bool directory = tile.Kind == TileKind::Directory;
        TreemapRgb fill = FillOf(tile, look);
        TreemapRgb frame = look.Frame;
        if (compare && tile.Kind != TileKind::Small) {
            // The reference must match what ChangeOf measures: own files against own later size, a
            // directory against its subtree's.
            const double reference = !later                            ? largest
                                     : tile.Kind == TileKind::OwnFiles ? later->Own(tile.Record)
                                                                       : later->Total(tile.Record);
            fill = ChangeColour(ChangeOf(tile, r), reference, look);
            if (directory && (r.Record(tile.Record).Marks & (tally::kMarkNew | tally::kMarkGone)))
                frame = look.Marked;
        }
        // Below 3 units a side a frame would leave hardly any fill, so the fill colour is passed
        // as the frame. Such small tiles do not show the frame of a new or gone directory either.
        const bool framed = b.Width() >= 3 && b.Height() >= 3 && directory;
        surface.Fill(b, fill, framed ? frame : fill);
        Label(tile, r, look, fill, line, surface);
    }
}

namespace {

struct LegendKey {
    TreemapRgb Fill;
    TreemapRgb Frame;
    const char* Text;
};

// The keys of a comparison's colours.
std::array<LegendKey, 6> LegendKeys(const TreemapLook& look) {
    const TreemapRgb paleGrowth = Lighter(look.Growth, 0.7f);
    const TreemapRgb paleShrinkage = Lighter(look.Shrinkage, 0.7f);
    return {{{look.Growth, look.Growth, "grew"},
             {paleGrowth, paleGrowth, "grew a little"},
             {look.Shrinkage, look.Shrinkage, "shrank"},
             {paleShrinkage, paleShrinkage, "shrank a little"},
             {look.Unchanged, look.Unchanged, "no change"},
             {look.Unchanged, look.Marked, "white frame: new or gone"}}};
}

// The legend's keys flowed into lines of width: the lines it takes, drawing them from
// (left, top) when draw is set.
int Legend(float left, float top, float right, const TreemapLook& look, TreemapSurface& surface,
           bool draw) {
    // Runs twice, first to count lines and then to draw. Both runs need the same left, right and
    // surface, or the keys would wrap differently from the space reserved.
    const float line = surface.LineHeight();
    const float side = line - 2;
    float x = left + 4;
    int lines = 1;
    for (const LegendKey& key : LegendKeys(look)) {
        const float width = side + 4 + surface.TextWidth(key.Text);
        // The first key of a line never wraps, even when it is too wide, so no line stays empty.
        if (x > left + 4 && x + width > right) {
            ++lines;
            x = left + 4;
        }
        const float y = top + (lines - 1) * (line + 4);
        if (draw) {
            const TreemapRect swatch{x, y + 3, x + side, y + 3 + side};
            // A rectangle one unit larger on each side forms the outline; the swatch drawn over it
            // can then show a frame of its own, as the last key does.
            surface.Fill({swatch.Left - 1, swatch.Top - 1, swatch.Right + 1, swatch.Bottom + 1},
                         look.Frame, look.Frame);
            surface.Fill(swatch, key.Fill, key.Frame);
            surface.Text(x + side + 4, y + 2, {left, y, right, y + line + 4}, key.Text, look.Label,
                         0xFFFFFF);
        }
        x += width + 14;
    }
    return lines;
}

}  // namespace

Treemap PaintTreemap(const tally::DirectoryResult& r, std::int32_t root, TreemapRect bounds,
                     const TreemapLook& look, TreemapSurface& surface, float pixel) {
    const float line = surface.LineHeight();
    const bool compare = r.Filter().CompareMode;
    // The factor line + 4 is the line step used inside Legend; the two must change together.
    const float legend =
        compare ? Legend(bounds.Left, 0, bounds.Right, look, surface, false) * (line + 4) : 0;
    // Must come before the layout, so that no tile reaches into the legend's strip.
    bounds.Bottom -= legend;
    const TreemapOptions options = TreemapOptionsFor(line, pixel);
    Treemap map;
    if (!compare) {
        map = Treemap::Lay(r, CountedWeights(r), root, bounds, options);
        DrawTreemap(map, r, look, surface);
    } else if (r.Later().Empty()) {
        map = Treemap::Lay(r, ChangeWeights(r), root, bounds, options);
        DrawTreemap(map, r, look, surface);
    } else {
        // Kept in a variable because the layout and the colours both read it, and making it adds
        // up the whole table.
        const LaterWeights later(r);
        map = Treemap::Lay(r, later, root, bounds, options);
        DrawTreemap(map, r, look, surface, &later);
    }
    if (compare) {
        surface.Fill({bounds.Left, bounds.Bottom, bounds.Right, bounds.Bottom + legend}, 0xFFFFFF,
                     0xFFFFFF);
        // bounds.Bottom is now the lower edge of the map, so the legend starts right there.
        Legend(bounds.Left, bounds.Bottom, bounds.Right, look, surface, true);
    }
    return map;
}

}  // namespace view
