#include "view/treemap/treemap_picture.h"

#include <algorithm>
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

TreemapRgb FillOf(const TreemapTile& tile, const TreemapLook& look) {
    if (tile.Kind == TileKind::Small) return look.Small;
    const int depth = tile.Kind == TileKind::OwnFiles ? tile.Depth - 1 : tile.Depth;
    const TreemapRgb dir = look.Depths[depth % std::size(look.Depths)];
    return tile.Kind == TileKind::OwnFiles ? Lighter(dir, 0.55f) : dir;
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
    const std::string sizeText = FormatSize(look.Units, size, true);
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

TreemapOptions TreemapOptionsFor(float lineHeight) {
    return {.Border = 1, .HeaderHeight = lineHeight + 1, .MinArea = 1};
}

void DrawTreemap(const Treemap& map, const tally::DirectoryResult& r, const TreemapLook& look,
                 TreemapSurface& surface) {
    const float line = surface.LineHeight();
    for (const TreemapTile& tile : map.Tiles()) {
        const TreemapRect& b = tile.Box;
        const TreemapRgb fill = FillOf(tile, look);
        const bool framed = b.Width() >= 3 && b.Height() >= 3 && tile.Kind == TileKind::Directory;
        surface.Fill(b, fill, framed ? look.Frame : fill);
        Label(tile, r, look, fill, line, surface);
    }
}

}  // namespace view
