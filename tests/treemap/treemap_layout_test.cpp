#include "view/treemap/treemap_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "../testing/table_builder.h"
#include "tally/roll_up.h"

namespace {

using testing_support::TreeDir;
using view::TileKind;
using view::Treemap;
using view::TreemapRect;
using view::TreemapTile;

void Build(tally::DirectoryResult& r, const TreeDir& root) {
    testing_support::BuildTable(r, testing_support::FromTree(root));
    tally::RollUp(r);
}

// A directory without subdirectories.
TreeDir Leaf(std::string name, long double ownSize) {
    return {std::move(name), 1, ownSize, {}};
}

std::string Numbered(const char* prefix, int i) {
    std::string name = prefix;
    name += std::to_string(i);
    return name;
}

double Area(const TreemapRect& b) {
    return double{b.Width()} * b.Height();
}

bool Inside(const TreemapRect& in, const TreemapRect& out) {
    constexpr float kSlack = 1e-3f;
    return in.Left >= out.Left - kSlack && in.Top >= out.Top - kSlack &&
           in.Right <= out.Right + kSlack && in.Bottom <= out.Bottom + kSlack;
}

const TreemapTile& Find(const Treemap& map, std::int32_t record, TileKind kind) {
    const auto& tiles = map.Tiles();
    const auto it = std::find_if(tiles.begin(), tiles.end(), [&](const TreemapTile& t) {
        return t.Record == record && t.Kind == kind;
    });
    EXPECT_NE(it, tiles.end()) << "record " << record;
    return *it;
}

Treemap LayAll(const tally::DirectoryResult& r, TreemapRect bounds, view::TreemapOptions o = {}) {
    return Treemap::Lay(r, view::CountedWeights(r), 0, bounds, o);
}

// Without borders the tiles of one directory cover its box, each in proportion to its
// size: the subdirectories by their totals, the own files by the directory's own size.
TEST(TreemapLayout, AreasAreProportionalAndOwnFilesHaveATile) {
    tally::DirectoryResult r;
    Build(r, {"", 1, 1000, {Leaf("a", 4000), Leaf("b", 3000), Leaf("c", 2000)}});
    const Treemap map = LayAll(r, {0, 0, 100, 100}, {.Border = 0});
    ASSERT_EQ(map.Tiles().size(), 5u);
    EXPECT_EQ(map.Tiles()[0].Record, 0);
    EXPECT_EQ(map.Tiles()[0].Kind, TileKind::Directory);
    for (std::int32_t i = 1; i <= 3; ++i) {
        const double share = r.Record(i).TotalSize.Widen() / 10000.0;
        EXPECT_NEAR(Area(Find(map, i, TileKind::Directory).Box), share * 10000, 0.05);
    }
    EXPECT_NEAR(Area(Find(map, 0, TileKind::OwnFiles).Box), 1000, 0.05);
    double sum = 0;
    for (const TreemapTile& t : map.Tiles())
        if (t.Depth == 1) sum += Area(t.Box);
    EXPECT_NEAR(sum, 10000, 0.05);  // no gap and, being proportional, no overlap
}

// A comparison made here is laid out by its later sizes, kept beside its changes: a
// directory only the earlier result held by its earlier size, a parent by all below it.
TEST(TreemapLayout, AComparisonIsSizedByItsLaterSizes) {
    tally::DirectoryResult r;
    // The records hold the changes: home/ann +8,000, home/bob -2,000, cache gone (-6,000),
    // films new (+1,000).
    Build(r, {"",
              0,
              0,
              {{"home", 0, 0, {Leaf("ann", 8000), Leaf("bob", -2000)}},
               Leaf("cache", -6000),
               Leaf("films", 1000)}});
    const std::pair<const char*, long double> laterOwn[] = {
        {"", 3000}, {"home", 0}, {"ann", 10000}, {"bob", 1000}, {"cache", 6000}, {"films", 1000}};
    tally::LaterSizes later;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
        for (const auto& [name, own] : laterOwn)
            if (r.Record(i).Name.View() == name)
                later.Note(r.Record(i), tally::SizeValue::Narrow(own));
    later.Seal();
    r.SetLater(std::move(later));
    auto record = [&](std::string_view name) {
        for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
            if (r.Record(i).Name.View() == name) return i;
        ADD_FAILURE() << name;
        return 0;
    };
    const view::LaterWeights weights(r);
    EXPECT_EQ(weights.Total(0), 21000);
    EXPECT_EQ(weights.Total(record("home")), 11000);
    const Treemap map = Treemap::Lay(r, weights, 0, {0, 0, 210, 100}, {.Border = 0});
    const std::pair<const char*, double> areas[] = {
        {"home", 11000}, {"ann", 10000}, {"bob", 1000}, {"cache", 6000}, {"films", 1000}};
    for (const auto& [name, area] : areas)
        EXPECT_NEAR(Area(Find(map, record(name), TileKind::Directory).Box), area, 0.05) << name;
    EXPECT_NEAR(Area(Find(map, 0, TileKind::OwnFiles).Box), 3000, 0.05);
}

// Each tile lies inside its directory's contents, below the label band where it fits, and
// its depth counts from the map's root; siblings keep their proportions at every level.
TEST(TreemapLayout, NestsEveryTileInsideItsDirectory) {
    tally::DirectoryResult r;
    Build(r, {"",
              0,
              0,
              {{"usr", 2, 600, {{"lib", 3, 9000, {Leaf("x86_64", 30000)}}, Leaf("share", 6000)}},
               {"var", 0, 0, {Leaf("log", 12000), Leaf("cache", 4000)}}}});
    const view::TreemapOptions o{.Border = 2, .HeaderHeight = 12};
    const Treemap map = LayAll(r, {0, 0, 640, 480}, o);
    for (const TreemapTile& t : map.Tiles()) {
        if (t.Record == 0 && t.Kind == TileKind::Directory) continue;
        const std::int32_t dir =
            t.Kind == TileKind::Directory ? r.Record(t.Record).Parent : t.Record;
        const TreemapTile& outer = Find(map, dir, TileKind::Directory);
        const TreemapRect contents{outer.Box.Left + 2, outer.Box.Top + 2 + 12, outer.Box.Right - 2,
                                   outer.Box.Bottom - 2};
        EXPECT_TRUE(Inside(t.Box, contents)) << "tile of record " << t.Record;
        EXPECT_EQ(t.Depth, outer.Depth + 1);
    }
    auto ratio = [&](std::int32_t a, std::int32_t b) {
        return Area(Find(map, a, TileKind::Directory).Box) /
               Area(Find(map, b, TileKind::Directory).Box);
    };
    for (std::int32_t a = 1; a <= r.LastIndex(); ++a) {
        for (std::int32_t b = 1; b <= r.LastIndex(); ++b) {
            if (a == b || r.Record(a).Parent != r.Record(b).Parent) continue;
            const double sizes = r.Record(a).TotalSize.Widen() / r.Record(b).TotalSize.Widen();
            EXPECT_NEAR(ratio(a, b), sizes, 1e-3) << a << " beside " << b;
        }
    }
}

// Squarified: many equal entries in a square come out close to squares, and the same
// table laid out twice gives the same tiles, equal sizes in table order.
TEST(TreemapLayout, TilesAreNearSquareAndTheLayoutIsDeterministic) {
    TreeDir root{"", 0, 0, {}};
    for (int i = 0; i < 36; ++i) root.Children.push_back(Leaf(Numbered("d", i), 500));
    tally::DirectoryResult r;
    Build(r, root);
    const Treemap map = LayAll(r, {0, 0, 300, 300}, {.Border = 0});
    ASSERT_EQ(map.Tiles().size(), 37u);
    for (const TreemapTile& t : map.Tiles()) {
        const double aspect =
            std::max(t.Box.Width() / t.Box.Height(), t.Box.Height() / t.Box.Width());
        EXPECT_LE(aspect, 1.5) << "record " << t.Record;
    }
    const Treemap again = LayAll(r, {0, 0, 300, 300}, {.Border = 0});
    ASSERT_EQ(again.Tiles().size(), map.Tiles().size());
    for (std::size_t i = 0; i < map.Tiles().size(); ++i) {
        EXPECT_EQ(again.Tiles()[i].Record, map.Tiles()[i].Record);
        EXPECT_EQ(again.Tiles()[i].Box.Left, map.Tiles()[i].Box.Left);
        EXPECT_EQ(again.Tiles()[i].Box.Top, map.Tiles()[i].Box.Top);
    }
    for (std::size_t i = 2; i < map.Tiles().size(); ++i)
        EXPECT_LT(map.Tiles()[i - 1].Record, map.Tiles()[i].Record);
}

// Entries smaller than a pixel are one Small tile of their summed area, not thousands of
// tiles; a single small entry keeps its own tile.
TEST(TreemapLayout, MergesSubPixelEntriesIntoOneTile) {
    TreeDir root{"", 0, 0, {Leaf("big", 9'000'000), Leaf("mid", 500'000)}};
    for (int i = 0; i < 5000; ++i) root.Children.push_back(Leaf(Numbered("t", i), 100));
    tally::DirectoryResult r;
    Build(r, root);
    const Treemap map = LayAll(r, {0, 0, 100, 100}, {.Border = 0});
    ASSERT_EQ(map.Tiles().size(), 4u);
    const TreemapTile& small = Find(map, 0, TileKind::Small);
    EXPECT_NEAR(Area(small.Box), 10000.0 * 500'000 / 10'000'000, 0.05);
    EXPECT_NEAR(Area(Find(map, 2, TileKind::Directory).Box), 500, 0.05);

    tally::DirectoryResult one;
    Build(one, {"", 0, 0, {Leaf("big", 9'999'000), Leaf("tiny", 1000)}});
    const Treemap kept = LayAll(one, {0, 0, 10, 10}, {.Border = 0});
    EXPECT_EQ(Find(kept, 2, TileKind::Directory).Kind, TileKind::Directory);
    EXPECT_EQ(kept.Tiles().size(), 3u);
}

// The innermost tile is found at a point, a directory's tile by its record, and a map laid
// out from a subdirectory (zoomed in) starts with that directory filling the bounds.
TEST(TreemapLayout, FindsTilesAndLaysOutFromASubdirectory) {
    tally::DirectoryResult r;
    Build(
        r,
        {"", 0, 100, {{"home", 0, 0, {Leaf("ann", 5000), Leaf("bob", 3000)}}, Leaf("opt", 2000)}});
    const Treemap map = LayAll(r, {0, 0, 200, 100});
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const std::int32_t at = map.TileOf(i);
        ASSERT_GE(at, 0);
        const TreemapRect b = map.Tiles()[at].Box;
        const std::int32_t hit = map.TileAt((b.Left + b.Right) / 2, b.Bottom - 1.5f);
        if (r.Record(i).FirstChild > r.Record(i).LastChild) {
            EXPECT_EQ(hit, at) << "record " << i;
        } else {
            EXPECT_NE(map.Tiles()[hit].Record, r.Record(i).Parent);
        }
    }
    EXPECT_EQ(map.TileAt(250, 50), -1);

    const std::int32_t home = 1;
    ASSERT_EQ(r.Record(home).Name.View(), "home");
    const Treemap zoomed =
        Treemap::Lay(r, view::CountedWeights(r), home, {0, 0, 200, 100}, view::TreemapOptions{});
    EXPECT_EQ(zoomed.Root(), home);
    EXPECT_EQ(zoomed.Tiles()[0].Record, home);
    EXPECT_EQ(zoomed.Tiles()[0].Box.Right, 200);
    EXPECT_EQ(zoomed.Tiles().size(), 3u);
    ASSERT_EQ(r.Record(2).Name.View(), "opt");
    EXPECT_EQ(zoomed.TileOf(2), -1);  // it lies outside the zoomed map
}

}  // namespace
