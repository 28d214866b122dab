#include "view/treemap/treemap_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace view {

namespace {

// One entry to be placed in a directory's tile: a subdirectory, the own files (record -1)
// or the merged small entries (record -2).
struct Item {
    double Area;
    std::int32_t Record;
};
constexpr std::int32_t kOwnFilesItem = -1;
constexpr std::int32_t kSmallItem = -2;

struct Pending {
    TreemapRect Box;
    std::int32_t Record;
    std::uint8_t Depth;
};

// The worst aspect ratio of a row of areas from largest to smallest along side.
double WorstRatio(double largest, double smallest, double sum, double side) {
    const double s2 = side * side;
    const double sum2 = sum * sum;
    return std::max(s2 * largest / sum2, sum2 / (s2 * smallest));
}

// Squarified placement of items (largest first, areas summing to the box's area): rows
// along the shorter side, each row grown while its worst aspect ratio does not get worse.
// place(item, box) is called for each item in order.
template <class Place>
void Squarify(const std::vector<Item>& items, TreemapRect box, Place&& place) {
    std::size_t i = 0;
    while (i < items.size()) {
        double w = box.Width();
        double h = box.Height();
        const double side = std::min(w, h);
        double rowSum = 0;
        double best = std::numeric_limits<double>::infinity();
        std::size_t j = i;
        while (j < items.size()) {
            const double sum = rowSum + items[j].Area;
            const double worst = WorstRatio(items[i].Area, items[j].Area, sum, side);
            if (worst > best) break;
            best = worst;
            rowSum = sum;
            ++j;
        }
        const bool last = j == items.size();
        const bool column = w >= h;  // the row stands at the left, else lies at the top
        const double thickness = last ? (column ? w : h) : (side > 0 ? rowSum / side : 0);
        double along = column ? box.Top : box.Left;
        for (std::size_t k = i; k < j; ++k) {
            const double length = thickness > 0 ? items[k].Area / thickness : 0;
            const float end =
                k + 1 == j ? (column ? box.Bottom : box.Right) : static_cast<float>(along + length);
            TreemapRect tile = box;
            if (column) {
                tile.Right = static_cast<float>(box.Left + thickness);
                tile.Top = static_cast<float>(along);
                tile.Bottom = end;
            } else {
                tile.Bottom = static_cast<float>(box.Top + thickness);
                tile.Left = static_cast<float>(along);
                tile.Right = end;
            }
            if (last) (column ? tile.Right : tile.Bottom) = column ? box.Right : box.Bottom;
            place(items[k], tile);
            along += length;
        }
        if (column)
            box.Left = static_cast<float>(box.Left + thickness);
        else
            box.Top = static_cast<float>(box.Top + thickness);
        i = j;
    }
}

// The area where a directory's entries go: inside its border, below its label's band
// when the tile is tall enough for the band and some of its contents.
TreemapRect Contents(const TreemapRect& box, const TreemapOptions& o) {
    TreemapRect inner{box.Left + o.Border, box.Top + o.Border, box.Right - o.Border,
                      box.Bottom - o.Border};
    if (o.HeaderHeight > 0 && inner.Height() >= 3 * o.HeaderHeight) inner.Top += o.HeaderHeight;
    return inner;
}

// The entries of directory record, none when it has no subdirectory to show, largest first (ties in
// table order, own files after the subdirectories), scaled to fill area; those below minArea merged
// into one.
void CollectItems(const tally::DirectoryResult& r, const TileWeights& weights, std::int32_t record,
                  double area, double minArea, std::vector<Item>& items) {
    items.clear();
    const tally::TDirRecord& rec = r.Record(record);
    double sum = 0;
    for (std::int32_t c = rec.FirstChild; c <= rec.LastChild; ++c) {
        const double w = weights.Total(c);
        if (w > 0) {
            items.push_back({w, c});
            sum += w;
        }
    }
    if (items.empty()) return;  // a directory of files alone: its own tile shows them
    const double own = weights.Own(record);
    if (own > 0) {
        items.push_back({own, kOwnFilesItem});
        sum += own;
    }
    if (sum <= 0) {
        items.clear();
        return;
    }
    const double scale = area / sum;
    for (Item& item : items) item.Area *= scale;
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.Area != b.Area) return a.Area > b.Area;
        if ((a.Record < 0) != (b.Record < 0)) return b.Record < 0;
        return a.Record < b.Record;
    });
    auto small = std::find_if(items.begin(), items.end(),
                              [&](const Item& item) { return item.Area < minArea; });
    if (small == items.end() || std::next(small) == items.end()) return;
    double rest = 0;
    for (auto it = small; it != items.end(); ++it) rest += it->Area;
    items.erase(small, items.end());
    items.push_back({rest, kSmallItem});
}

}  // namespace

double CountedWeights::Own(std::int32_t record) const {
    return static_cast<double>(r_.Record(record).OwnSize.Widen());
}

double CountedWeights::Total(std::int32_t record) const {
    return static_cast<double>(r_.Record(record).TotalSize.Widen());
}

void SummedWeights::SumUp() {
    // Parents come before their subdirectories in the table, so one pass from the end adds
    // every subtree up.
    totals_.assign(static_cast<std::size_t>(r_.LastIndex() + 1), 0);
    for (std::int32_t i = r_.LastIndex(); i >= 0; --i) {
        totals_[static_cast<std::size_t>(i)] += Own(i);
        const std::int32_t parent = r_.Record(i).Parent;
        if (parent >= 0 && parent < i)
            totals_[static_cast<std::size_t>(parent)] += totals_[static_cast<std::size_t>(i)];
    }
}

double SummedWeights::Total(std::int32_t record) const {
    return totals_[static_cast<std::size_t>(record)];
}

double ChangeWeights::Own(std::int32_t record) const {
    return std::fabs(static_cast<double>(Result().Record(record).OwnSize.Widen()));
}

double LaterWeights::Own(std::int32_t record) const {
    const tally::DirectoryResult& r = Result();
    const std::optional<tally::SizeValue> own = r.Later().Own(r.Record(record));
    return own ? static_cast<double>(own->Widen()) : 0;
}

Treemap Treemap::Lay(const tally::DirectoryResult& r, const TileWeights& weights, std::int32_t root,
                     TreemapRect bounds, const TreemapOptions& options) {
    Treemap map;
    map.root_ = root;
    std::vector<Pending> pending{{bounds, root, 0}};
    std::vector<Item> items;
    std::vector<Pending> children;
    while (!pending.empty()) {
        const Pending dir = pending.back();
        pending.pop_back();
        map.tiles_.push_back({dir.Box, dir.Record, TileKind::Directory, dir.Depth});
        const TreemapRect inner = Contents(dir.Box, options);
        if (inner.Width() <= 0 || inner.Height() <= 0) continue;
        const double area = double{inner.Width()} * inner.Height();
        if (area < options.MinArea) continue;
        CollectItems(r, weights, dir.Record, area, options.MinArea, items);
        const auto depth = static_cast<std::uint8_t>(std::min(dir.Depth + 1, 255));
        children.clear();
        Squarify(items, inner, [&](const Item& item, const TreemapRect& box) {
            if (item.Record >= 0)
                children.push_back({box, item.Record, depth});
            else
                map.tiles_.push_back(
                    {box, dir.Record,
                     item.Record == kOwnFilesItem ? TileKind::OwnFiles : TileKind::Small, depth});
        });
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return map;
}

std::int32_t Treemap::TileAt(float x, float y) const {
    for (std::size_t i = tiles_.size(); i-- > 0;)
        if (tiles_[i].Box.Contains(x, y)) return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t Treemap::TileOf(std::int32_t record) const {
    for (std::size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].Kind == TileKind::Directory && tiles_[i].Record == record)
            return static_cast<std::int32_t>(i);
    return -1;
}

}  // namespace view
