// Layout and first paint of the treemap for results of 100,000 and 1,000,000 directories,
// on an offscreen image the size of a full-HD window, and the redraw after a resize; the
// memory the layout holds per directory of the result.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/drawing/qt_canvas.h"
#include "platform/regional.h"
#include "tally/roll_up.h"
#include "view/text/display_units.h"
#include "view/treemap/treemap_picture.h"
#include "view/treemap_canvas.h"

namespace {

// root, groups directories below it, perGroup below each; stored breadth-first; sizes
// spread over four orders of magnitude.
void BuildResult(tally::DirectoryResult& r, int groups, int perGroup) {
    r.FreeDirRecords();
    r.SetResultPath("/srv/archive/");
    r.NoteLevel(3);
    auto add = [&](std::int32_t i, std::int32_t parent, std::int16_t level, std::int32_t first,
                   std::int32_t count, const std::string& name) {
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec = {};
        rec.Parent = parent;
        rec.Level = level;
        rec.FirstChild = first;
        // With count 0 the range ends one before it starts, which marks a directory without
        // children.
        rec.LastChild = first + count - 1;
        rec.OwnFiles = rec.TotalFiles = 1 + i % 97;
        const double spread = std::pow(10.0, (i * 7919 % 4001) / 1000.0);
        // Rounding the factor keeps the size a whole multiple of 4096.
        rec.OwnSize = rec.TotalSize = tally::SizeValue::Narrow(4096.0L * std::round(spread));
        r.SetName(rec, name);
    };
    add(0, -1, 1, 1, groups, "");
    // Indexes run root, groups, then the children group by group. With 316 groups of 316, group 1
    // has the children 1 + 316 + 316 = 633 to 948, and the loop below must fill just those places.
    for (int g = 0; g < groups; ++g)
        add(1 + g, 0, 2, 1 + groups + g * perGroup, perGroup, "project-" + std::to_string(g));
    for (int g = 0; g < groups; ++g)
        for (int k = 0; k < perGroup; ++k)
            add(1 + groups + g * perGroup + k, 1 + g, 3, 0, 0, "out " + std::to_string(k));
    tally::RollUp(r);
}

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// The middle of the sorted times, which one slow run cannot move far. runs must be at least 1; an
// even number gives the upper of the two middle times.
template <class Work>
double MedianMilliseconds(int runs, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(Milliseconds(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// With picture, the last map is saved there.
void Measure(int groups, int perGroup, const char* picture) {
    tally::DirectoryResult result;
    BuildResult(result, groups, perGroup);
    // LastIndex counts from 0, so the root makes it one more.
    const std::int32_t dirs = result.LastIndex() + 1;
    QImage image(1920, 1050, QImage::Format_RGB32);
    platform::QtCanvas canvas(&image);
    canvas.SetFont({"Liberation Sans", 11});
    view::CanvasTreemapSurface surface(canvas);
    const view::TreemapOptions options = view::TreemapOptionsFor(surface.LineHeight());
    // The weights are made once, before any clock starts, so their cost is in none of the times
    // printed below.
    const view::CountedWeights weights(result);
    view::TreemapLook look;
    look.Units = view::UnitsFromGroups(2, 1, view::SeparatorsOf(platform::SystemRegional()));

    // Shared by the steps below: each layout replaces it, and each paint draws what the last
    // layout left. The order of the measurements therefore matters.
    view::Treemap map;
    auto layAndPaint = [&](float width, float height) {
        map = view::Treemap::Lay(result, weights, 0, {0, 0, width, height}, options);
        view::DrawTreemap(map, result, look, surface);
    };
    // Timed once and before the medians, since only the first call finds an empty map and a
    // surface not yet drawn on. A repeat would no longer measure a first paint.
    const auto first = std::chrono::steady_clock::now();
    layAndPaint(1920, 1050);
    const double firstMs = Milliseconds(first);
    const double layMs = MedianMilliseconds(5, [&] {
        map = view::Treemap::Lay(result, weights, 0, {0, 0, 1920, 1050}, options);
    });
    // Draws the 1920x1050 map left by the layout runs just above, so no layout time is counted
    // here.
    const double paintMs =
        MedianMilliseconds(5, [&] { view::DrawTreemap(map, result, look, surface); });
    // Leaves the 1600x900 map behind, and the tile count and the memory figure below are those of
    // that map.
    const double resizeMs = MedianMilliseconds(5, [&] { layAndPaint(1600, 900); });
    // Takes the capacity, not the size, so that room the vector has reserved but not filled counts
    // as held too. Memory outside the tile vector is not included.
    const double bytes = static_cast<double>(map.Tiles().capacity() * sizeof(view::TreemapTile));
    std::printf("%d directories: %zu tiles at 1600x900\n", dirs, map.Tiles().size());
    std::printf("  first layout and paint: %.1f ms (target <= 500 ms)\n", firstMs);
    std::printf("  layout %.1f ms, paint %.1f ms (1920x1050)\n", layMs, paintMs);
    std::printf("  resize redraw (1600x900): %.1f ms (target <= 100 ms)\n", resizeMs);
    std::printf("  tiles held: %.1f bytes a directory (target <= 40)\n", bytes / dirs);
    if (picture) {
        // Painting must end before the image is saved. The last map drawn is the 1600x900 one,
        // while the image itself stays 1920x1050.
        canvas.Painter().end();
        image.save(QString::fromLocal8Bit(picture));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // treemap_bench [PICTURE]: the map of the larger result is saved to PICTURE.
    Measure(316, 316, nullptr);
    // Makes 1 + 1000 + 1000 * 999 = 1,000,001 directories; the call above makes 1 + 316 + 316 *
    // 316 = 100,173.
    Measure(1000, 999, argc > 1 ? argv[1] : nullptr);
    return 0;
}
