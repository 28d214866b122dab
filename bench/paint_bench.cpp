// Repaint and resize-layout times of the results list for a result of 200,000 listed
// directories, drawn on an offscreen image the size of a full-HD window.
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/drawing/qt_canvas.h"
#include "platform/regional.h"
#include "platform/widgets/system_font.h"
#include "tally/roll_up.h"
#include "view/list_layout.h"

namespace {

// The table holds 1 + 400 + 400 * 500 = 200,401 records: index 0 is the root, 1 to 400 are the
// groups and 401 to 200,400 the directories below them.
constexpr int kGroups = 400;
constexpr int kPerGroup = 500;

// root, kGroups directories below it, kPerGroup below each of those; stored breadth-first.
void BuildResult(tally::DirectoryResult& r) {
    r.FreeDirRecords();
    r.SetResultPath("/srv/archive/");
    r.SetFreeSpace(tally::SizeValue::Narrow(123456789012.0L));
    r.NoteLevel(3);
    auto add = [&](std::int32_t i, std::int32_t parent, std::int16_t level, std::int32_t first,
                   std::int32_t count, const std::string& name) {
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec = {};
        rec.Parent = parent;
        rec.Level = level;
        rec.FirstChild = first;
        // A directory without children is added with first 0 and count 0, so its range runs from 0
        // to -1 and is empty.
        rec.LastChild = first + count - 1;
        // The totals start as the directory's own figures, set here by hand before RollUp runs.
        // The remainder keeps the file count between 1 and 97.
        rec.OwnFiles = rec.TotalFiles = 1 + i % 97;
        rec.OwnSize = rec.TotalSize = tally::SizeValue::Narrow(4096.0L * (1 + i % 5003));
        r.SetName(rec, name);
    };
    add(0, -1, 1, 1, kGroups, "");
    // The children of group g come after the root, all the groups and the children of the groups
    // before it: group 2 has 1 + 400 + 2 * 500 = 1401 to 1900. The loop below must place them by
    // the same formula, or the child ranges and the Parent fields disagree.
    for (int g = 0; g < kGroups; ++g)
        add(1 + g, 0, 2, 1 + kGroups + g * kPerGroup, kPerGroup, "project-" + std::to_string(g));
    for (int g = 0; g < kGroups; ++g)
        for (int k = 0; k < kPerGroup; ++k)
            add(1 + kGroups + g * kPerGroup + k, 1 + g, 3, 0, 0,
                "build output " + std::to_string(k));
    tally::RollUp(r);
}

// Sorts the times of the runs and takes the middle one, so that a single slow run does not shift
// the result: of 5 runs the third fastest. runs must be at least 1, as there is no element to
// return otherwise.
template <class Work>
double MedianMilliseconds(int runs, Work&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while the application object is constructed, so the variable
    // must be set before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tally::DirectoryResult result;
    BuildResult(result);

    QImage image(1920, 1050, QImage::Format_RGB32);
    platform::QtCanvas canvas(&image);
    view::ListLayout layout(result);
    layout.SetUnits(view::UnitsFromGroups(2, 1, view::SeparatorsOf(platform::SystemRegional())));
    layout.SetRange(result.Header().GraphMin, result.Header().GraphMax);
    platform::CanvasFont font =
        platform::CanvasFontFrom(platform::SystemFont("MS Sans Serif", 11, true));
    // The font goes on the canvas first, because the weight and the text metrics below are taken
    // from the canvas.
    canvas.SetFont(font);
    layout.NoteFontWeight(canvas);
    layout.SetLayoutFromMetrics(canvas.GetTextMetrics());
    {
        view::ListGeometry g = layout.Geometry();
        g.RightEdge = 1919 - 17;
        g.TopOffset = 0;
        // Leaves the height of one row free above the first row.
        g.FirstRowY = g.RowHeight;
        g.PageBottom = 1050;
        layout.SetGeometry(g);
    }

    // Runs before the repaints, which draw with the columns it leaves in the layout.
    const double layoutMs = MedianMilliseconds(5, [&] { layout.LayoutColumns(canvas); });
    auto repaint = [&](std::int32_t topRow) {
        canvas.SetPenColor(Qt::white);
        canvas.SetBrushColor(Qt::white);
        canvas.Rectangle(0, 0, layout.Geometry().RightEdge + 1, 1009);
        canvas.SetPenColor(Qt::black);
        layout.DrawingPass(canvas, topRow);
    };
    const std::int32_t rows = tally::ListedCount(result);
    const double topMs = MedianMilliseconds(15, [&] { repaint(0); });
    // The top row is 60 rows before the end of the list, so the row number is large while the
    // drawn area stays the same.
    const double endMs = MedianMilliseconds(15, [&] { repaint(rows - 60); });
    std::printf("listed directories: %d\n", rows);
    std::printf("resize layout (LayoutColumns): %.1f ms (target < 500 ms)\n", layoutMs);
    std::printf("repaint at the top:            %.1f ms (target < 30 ms)\n", topMs);
    std::printf("repaint scrolled to the end:   %.1f ms (target < 30 ms)\n", endMs);
    if (argc > 1) {
        // The painter must let go of the image before it is saved. The picture shows the last
        // repaint, the one near the end of the list.
        canvas.Painter().end();
        image.save(QString::fromLocal8Bit(argv[1]));
    }
    return 0;
}
