/*
 * Puts a results listing on paper: it lays a copy of the window's list layout out on the printer's
 * canvas, draws it page by page, and adds the facts and treemap pages when asked for and the range
 * reaches past the listing. The order matters: the document must have begun before its canvas is
 * laid out on, and the laid-out row height and first row decide how many rows a page takes. A
 * single walk over the rows is shared by the pages, so skipped pages still consume their rows. The
 * tally of pages then decides between ending the document and abandoning it.
 */
#include "print/printed_report.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "platform/message_box.h"
#include "platform/screen_cursor.h"
#include "platform/services.h"
#include "platform/shown_bytes.h"
#include "print/facts_page.h"
#include "tally/roll_up.h"
#include "tally/row_walk.h"
#include "view/treemap/treemap_picture.h"
#include "view/treemap_canvas.h"

namespace print {

namespace {

void Refuse(platform::MessageResponder& boxes, const QString& text) {
    platform::MessageDlg(boxes, text, platform::MsgKind::Warning, platform::MsgButtons::Ok);
}

// The test for kAllPages comes before the comparison because a report can have more pages than
// that number: page 40000 is still in an open range.
bool InRange(const PageRange& pages, std::int32_t page) {
    return page >= pages.PageStart && (pages.PageEnd == kAllPages || page <= pages.PageEnd);
}

// Strictly less, so page 3 of a range ending at 3 gives false and no further sheet is started.
bool BeforeEnd(const PageRange& pages, std::int32_t page) {
    return pages.PageEnd == kAllPages || page < pages.PageEnd;
}

// The layout of the listing on paper: the font's metrics, the title line's room above
// the header, and columns too wide for the paper shifted left.
void LayOutOnPaper(view::ListLayout& l, platform::Canvas& canvas, const ReportSettings& settings) {
    // The font goes in first, since the metrics read next are those of the canvas's current font.
    canvas.SetFont(settings.Font);
    l.SetLayoutFromMetrics(canvas.GetTextMetrics());
    l.NoteFontWeight(canvas);
    view::ListGeometry g = l.Geometry();
    g.RightEdge = canvas.ClipBox().Right;
    // With a row height of 40 the title takes 60 units and the first row starts at 100, below the
    // header row.
    g.TopOffset = g.RowHeight * 3 / 2;
    g.FirstRowY = g.RowHeight + g.TopOffset;
    g.PrintTitle = settings.Title;
    l.SetGeometry(g);
    l.LayoutColumns(canvas);
    g = l.Geometry();
    if (g.Col[5] <= g.RightEdge) return;
    // The Size* column ends at the right edge, unless that would push the name column's
    // edge off the paper: then it keeps four characters.
    std::int32_t shift = g.Col[5] - g.RightEdge;
    // With RightEdge 1000, Col[5] 1200 and Col[1] 300, the columns move by 200. With Col[1] 150
    // that would give -50, so at a character width of 10 the shift becomes 110: Col[1] lands at 40
    // and Col[5] at 1090, past the edge.
    if (g.Col[1] - shift < 0) shift = g.Col[1] - 4 * g.AvgCharWidth;
    for (int k = 1; k <= 5; ++k) g.Col[k] -= shift;
    l.SetGeometry(g);
}

// The page after the report: its title line, and the treemap of the result below it down
// to the footer's line, a screen pixel as wide as the font's height makes it on paper.
void PrintTreemapPage(const view::ListLayout& l, platform::Canvas& canvas,
                      const ReportSettings& settings) {
    const platform::CanvasRect box = canvas.ClipBox();
    canvas.SetFont(settings.Font);
    const std::int32_t line = canvas.GetTextMetrics().Height;
    canvas.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    canvas.SetBrushColor(Qt::white);
    canvas.ExtTextOut(box.Left, box.Top, platform::ETO_CLIPPED,
                      {box.Left, box.Top, box.Right, box.Top + line}, settings.Title);
    view::CanvasTreemapSurface surface(canvas);
    view::TreemapLook look;
    look.Units = l.Units();
    // A line height of 60 gives 4 printer units to a pixel; below 15 the floor of 1 applies.
    const float pixel = std::max(1.0f, static_cast<float>(line) / 15);
    std::ignore = view::PaintTreemap(
        l.Result(), 0,
        {static_cast<float>(box.Left), static_cast<float>(box.Top + line * 3 / 2),
         static_cast<float>(box.Right), static_cast<float>(box.Bottom - line * 3 / 2)},
        look, surface, pixel);
}

void DrawFooter(const view::ListLayout& l, platform::Canvas& c, const std::string& dateLine,
                std::int32_t page) {
    const platform::CanvasRect box = c.ClipBox();
    const std::int32_t top = box.Bottom - l.Geometry().RowHeight + l.Geometry().TextOffset;
    const platform::CanvasRect clip{box.Left, top, box.Right, box.Bottom};
    // The weight is set here so that whatever was drawn before does not carry over into the
    // footer.
    l.SetFontWeight(c, false);
    // x is the anchor that align refers to: the left end, the middle or the right end of the text.
    auto text = [&](unsigned align, int x, std::string_view s) {
        c.SetTextAlign(align | platform::TA_TOP);
        c.ExtTextOut(x, top, platform::ETO_CLIPPED, clip, s);
    };
    text(platform::TA_LEFT, box.Left, dateLine);
    text(platform::TA_CENTER, (box.Left + box.Right) / 2, "Page " + std::to_string(page));
    text(platform::TA_RIGHT, box.Right, "* - Including Subdirectories");
}

struct PagesDone {
    // Pages counts skipped pages too, so after a full run it is the length of the whole report.
    std::int32_t Pages = 0;
    bool Drawn = false;
    bool Stopped = false;  // progress asked to stop
};

// How many of the report's pages the range prints.
std::int32_t PagesInRange(const PageRange& pages, std::int32_t reportPages) {
    // A range of 0 to 2 counts as 1 to 2. For 5 to 9 in a report of 3 pages the difference is -1,
    // which the final max turns into 0.
    const std::int32_t first = std::max<std::int32_t>(pages.PageStart, 1);
    const std::int32_t last = pages.PageEnd == kAllPages
                                  ? reportPages
                                  : std::min<std::int32_t>(pages.PageEnd, reportPages);
    return std::max(last - first + 1, 0);
}

// The pages drawn on canvas, the printer's, which l was laid out on.
PagesDone PrintPages(view::ListLayout& l, platform::Printer& printer, platform::Canvas& canvas,
                     const ReportSettings& settings, std::int32_t perPage,
                     PrintProgress* progress) {
    const std::int32_t listed = tally::ListedCount(l.Result());
    const std::int32_t total = listed + 2;  // the blank and free-space rows
    // Rounds up: 142 rows at 71 a page make 2 pages, 143 make 3. The sum is done in 64 bits so
    // that adding perPage cannot overflow.
    const std::int32_t printing = PagesInRange(
        settings.Pages, static_cast<std::int32_t>((std::int64_t{total} + perPage - 1) / perPage));
    // One walk over the rows for the whole report: each page takes up where the last ended.
    tally::ListedRows walk(l.Result());
    PagesDone done;
    std::int32_t printed = 0;
    for (std::int32_t rows = 0; rows < total; rows += perPage) {
        const std::int32_t page = ++done.Pages;
        const bool last = rows + perPage >= total;
        view::ListGeometry g = l.Geometry();
        // The last page ends below its own remaining rows, the others below perPage rows.
        g.PageBottom = g.FirstRowY + (last ? total - rows : perPage) * g.RowHeight - 1;
        l.SetGeometry(g);
        if (!InRange(settings.Pages, page)) {
            // The walk has to pass the rows of a skipped page, or the next drawn page would show
            // them. It stops at listed because the two closing rows are not part of the walk.
            for (std::int32_t k = rows; k < std::min(rows + perPage, listed); ++k) walk.Next();
            continue;
        }
        // Asked only for pages in the range, so printed runs from 1 to printing; a stop comes
        // before anything of the page is drawn.
        if (progress && progress->NextPage(++printed, printing)) {
            done.Stopped = true;
            return done;
        }
        l.DrawPage(canvas, walk, listed, rows);
        DrawFooter(l, canvas, settings.DateLine, page);
        done.Drawn = true;
        // A new sheet is started only when another page of the listing follows in the range, which
        // avoids a blank one at the end.
        if (!last && BeforeEnd(settings.Pages, page)) printer.NewPage();
    }
    return done;
}

}  // namespace

QString PresetTitle(const std::string& resultPath) {
    QString title =
        QStringLiteral("Quillmere - ") + QString::fromStdString(platform::EscapedName(resultPath));
    if (resultPath != "/" && title.endsWith(QLatin1Char('/'))) title.chop(1);
    return title;
}

std::int32_t RowsPerPage(const view::ListLayout& layout, const platform::CanvasRect& page) {
    const view::ListGeometry& g = layout.Geometry();
    // Guards the division below; the caller treats 0 as a page that holds no row.
    if (g.RowHeight <= 0) return 0;
    // The extra row height keeps the footer's line free. With Bottom 3000, FirstRowY 100 and rows
    // of 40, 2860 / 40 gives 71 rows.
    return (page.Bottom - (g.FirstRowY + g.RowHeight)) / g.RowHeight;
}

void PrintListing(const platform::Services& services, const view::ListLayout& layout,
                  platform::Printer& printer, const ReportSettings& settings,
                  PrintProgress* progress) {
    const platform::Hourglass hourglass(services.Desktop);
    printer.SetTitle(QString::fromUtf8(settings.Title.data(), qsizetype(settings.Title.size())));
    if (!printer.BeginDoc()) return;
    platform::Canvas& canvas = printer.GetCanvas();
    view::ListLayout paper = layout;
    paper.SetColors(settings.Colors);
    LayOutOnPaper(paper, canvas, settings);
    const std::int32_t perPage = RowsPerPage(paper, canvas.ClipBox());
    // Zero would also be a division by zero when PrintPages counts the pages.
    if (perPage <= 0) {
        // Such a report would never end.
        printer.Abort();
        Refuse(services.Messages,
               QStringLiteral(
                   "The print font is too large for the page: no row of the listing fits on it. "
                   "Please choose a smaller print font."));
        return;
    }
    const PagesDone done = PrintPages(paper, printer, canvas, settings, perPage, progress);
    // The pages after the report's last, when the range reaches past it.
    const bool after = done.Drawn && !done.Stopped && BeforeEnd(settings.Pages, done.Pages);
    std::int32_t page = done.Pages;
    if (settings.FactsPage && after) {
        printer.NewPage();
        DrawFactsPage(paper, canvas, settings.Title);
        DrawFooter(paper, canvas, settings.DateLine, ++page);
    }
    if (settings.Treemap && after) {
        printer.NewPage();
        PrintTreemapPage(paper, canvas, settings);
        DrawFooter(paper, canvas, settings.DateLine, ++page);
    }
    // Tested first, because a stop before the first drawn page leaves Drawn false and would
    // otherwise bring up one of the messages below.
    if (done.Stopped) {
        printer.Abort();
    } else if (done.Pages < settings.Pages.PageStart) {
        printer.Abort();
        Refuse(services.Messages,
               done.Pages == 1 ? QStringLiteral("Only 1 page, nothing printed.")
                               : QStringLiteral("Only %1 pages, nothing printed.").arg(done.Pages));
    } else if (!done.Drawn) {
        printer.Abort();
        Refuse(services.Messages, QStringLiteral("There is no page 0, nothing printed."));
    } else {
        printer.EndDoc();
    }
}

}  // namespace print
