#include "view/treemap/treemap_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../testing/table_builder.h"
#include "platform/regional.h"
#include "tally/roll_up.h"

namespace {

using testing_support::TreeDir;

// What a picture draws, as a surface records it: each fill and each text.
struct Drawn {
    view::TreemapRect Box;
    view::TreemapRgb Fill;
    view::TreemapRgb Frame;
};
class RecordingSurface final : public view::TreemapSurface {
public:
    void Fill(const view::TreemapRect& box, view::TreemapRgb fill,
              view::TreemapRgb frame) override {
        Fills.push_back({box, fill, frame});
    }
    float TextWidth(std::string_view utf8) override { return 7.0f * utf8.size(); }
    float LineHeight() override { return 14; }
    void Text(float, float, const view::TreemapRect&, std::string_view utf8, view::TreemapRgb,
              view::TreemapRgb) override {
        Texts.emplace_back(utf8);
    }
    std::vector<Drawn> Fills;
    std::vector<std::string> Texts;
};

TreeDir Leaf(std::string name, long double ownSize) {
    return {std::move(name), 1, ownSize, {}};
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The hue of a colour: which of red and blue is the stronger.
bool Reddish(view::TreemapRgb c) {
    return (c >> 16) > (c & 0xFF);
}

// A comparison is drawn by its changes: each directory sized by all that changed in it,
// growth and shrinkage alike, coloured by the sign of its net change, paler for a smaller
// one, a new or gone directory framed and named so, and the legend below, every key of it.
TEST(TreemapPicture, AComparisonIsDrawnByItsChanges) {
    tally::DirectoryResult r;
    testing_support::BuildTable(
        r, testing_support::FromTree({"",
                                      0,
                                      0,
                                      {{"home", 0, 0, {Leaf("ann", 8000), Leaf("bob", -2000)}},
                                       Leaf("cache", -6000),
                                       Leaf("films", 1000)}}));
    testing_support::SetFilter(r, tally::SizeValue(), true);
    tally::RollUp(r);
    const std::int32_t ann = 4, bob = 5, cache = 2;
    ASSERT_EQ(r.Record(ann).Name.View(), "ann");
    ASSERT_EQ(r.Record(bob).Name.View(), "bob");
    ASSERT_EQ(r.Record(cache).Name.View(), "cache");
    r.EditRecord(cache).Marks = tally::kMarkGone;

    const view::ChangeWeights weights(r);
    EXPECT_EQ(weights.Total(1), 10000);  // home: +8,000 and -2,000, both drawn
    EXPECT_EQ(weights.Total(0), 17000);
    EXPECT_EQ(weights.Own(cache), 6000);

    RecordingSurface surface;
    view::TreemapLook look;
    look.Units = view::UnitsFromGroups(0, 0, view::SeparatorsOf(platform::SystemRegional()));
    const view::Treemap map = view::PaintTreemap(r, 0, {0, 0, 400, 300}, look, surface);
    // The legend below, in two lines where one is too narrow for it.
    EXPECT_EQ(map.Tiles()[0].Box.Bottom, 300 - 2 * (14 + 4));
    auto fillOf = [&](std::int32_t record) {
        const auto& box = map.Tiles()[static_cast<std::size_t>(map.TileOf(record))].Box;
        for (const Drawn& d : surface.Fills)
            if (d.Box.Left == box.Left && d.Box.Top == box.Top && d.Box.Right == box.Right)
                return d;
        ADD_FAILURE() << "no fill of " << record;
        return Drawn{};
    };
    EXPECT_TRUE(Reddish(fillOf(ann).Fill));       // ann grew
    EXPECT_EQ(fillOf(ann).Fill, look.Growth);     // the largest change, at full strength
    EXPECT_FALSE(Reddish(fillOf(bob).Fill));      // bob shrank
    EXPECT_NE(fillOf(bob).Fill, look.Shrinkage);  // by less: paler
    EXPECT_EQ(fillOf(cache).Frame, look.Marked);  // gone
    EXPECT_NE(fillOf(bob).Frame, look.Marked);
    EXPECT_TRUE(Has(surface.Texts, "ann  +8,000")) << ::testing::PrintToString(surface.Texts);
    EXPECT_TRUE(Has(surface.Texts, "cache (gone)  -6,000"));
    for (const char* key : {"grew", "shrank", "no change", "white frame: new or gone"})
        EXPECT_TRUE(Has(surface.Texts, key)) << key;
}

// A comparison made here is coloured by each change's share of the tile's later size: all
// of a new directory at full strength, however small beside the others.
TEST(TreemapPicture, AComparisonsChangeIsStrongByItsShareOfTheLaterSize) {
    tally::DirectoryResult r;
    testing_support::BuildTable(
        r, testing_support::FromTree(
               {"", 0, 0, {Leaf("ann", 8000), Leaf("bob", -2000), Leaf("films", 1000)}}));
    testing_support::SetFilter(r, tally::SizeValue(), true);
    tally::RollUp(r);
    const std::int32_t ann = 1, bob = 2, films = 3;
    ASSERT_EQ(r.Record(films).Name.View(), "films");
    r.EditRecord(films).Marks = tally::kMarkNew;
    const long double laterOwn[] = {0, 80000, 1000, 1000};  // ann grew by a tenth
    tally::LaterSizes later;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i)
        later.Note(r.Record(i), tally::SizeValue::Narrow(laterOwn[i]));
    later.Seal();
    r.SetLater(std::move(later));

    RecordingSurface surface;
    view::TreemapLook look;
    look.Units = view::UnitsFromGroups(0, 0, view::SeparatorsOf(platform::SystemRegional()));
    const view::Treemap map = view::PaintTreemap(r, 0, {0, 0, 820, 400}, look, surface);
    auto fillOf = [&](std::int32_t record) {
        const auto& box = map.Tiles()[static_cast<std::size_t>(map.TileOf(record))].Box;
        for (const Drawn& d : surface.Fills)
            if (d.Box.Left == box.Left && d.Box.Top == box.Top && d.Box.Right == box.Right)
                return d.Fill;
        ADD_FAILURE() << "no fill of " << record;
        return view::TreemapRgb{};
    };
    EXPECT_EQ(fillOf(films), look.Growth);  // all of it new
    EXPECT_TRUE(Reddish(fillOf(ann)));
    EXPECT_NE(fillOf(ann), look.Growth);     // the largest change, but a tenth of its size: paler
    EXPECT_EQ(fillOf(bob), look.Shrinkage);  // lost twice what is left
}

}  // namespace
