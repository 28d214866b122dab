// The printed report on a recording printer: pages, rows per page, page ranges, the
// title line, the footer, the shift of columns too wide for the paper, and the layout
// put back afterwards.
#include "print/printed_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "recording_printer.h"
#include "report_fixture.h"

namespace {

using platform::RecordedText;
using print_testing::RecordedPage;
using print_testing::RecordingPrinter;

// Recording canvas metrics: rows of 16 pixels, text offset 0, so the title line takes
// 0..15, the header row 24..39 and the rows start at 40; a page of bottom 56 + k * 16
// holds k rows.
constexpr int kRow = 16;
constexpr int kFirstRowY = 40;
// The additional kRow is the footer line. For 48 rows the bottom is 40 + 16 + 768 = 824, and the
// footer starts at 808.
int BottomFor(int rowsPerPage) {
    return kFirstRowY + kRow + rowsPerPage * kRow;
}

class PrintedReportTest : public ::testing::Test {
protected:
    PrintedReportTest() : layout(result) {
        window.Clip = {0, 0, 640, 480};
        layout.SetLayoutFromMetrics(window.GetTextMetrics());
        {
            view::ListGeometry g = layout.Geometry();
            g.RightEdge = 639;
            g.FirstRowY = kRow;
            g.PageBottom = 480;
            layout.SetGeometry(g);
        }
        layout.SetRange(tally::SizeValue(), layout.RangeMax());
        layout.SetUnits(view::UnitsFromGroups(0, 0, {".", ","}));
        settings.Title = "Quillmere - /data";
        settings.Font = {QStringLiteral("Liberation Sans"), 13};
        settings.DateLine = "Produced 1/1/2022 12:00:00";
    }

    void Print(int rowsPerPage, print::PageRange pages = {}) {
        printer.Canvas.Clip = {0, 0, 700, BottomFor(rowsPerPage)};
        settings.Pages = pages;
        print::PrintListing(testing_support::TestServices().With(messages), layout, printer,
                            settings);
    }

    // Looks for an exact match and returns the first, or null when the page lacks the text. The
    // pointer leads into the page's own list, so it is valid only until the printer's record is
    // replaced.
    static const RecordedText* Find(const RecordedPage& page, const std::string& text) {
        auto it = std::find_if(page.Texts.begin(), page.Texts.end(),
                               [&](const RecordedText& t) { return t.Text == text; });
        return it == page.Texts.end() ? nullptr : &*it;
    }
    // The directory names drawn on a page, top to bottom.
    static std::vector<std::string> Names(const RecordedPage& page) {
        // Names are picked out by position. X below 100 leaves out the number columns, and the
        // first row's Y leaves out the title and the header. The last text drawn on a page belongs
        // to the footer, so its Y serves as the lower limit and keeps out the date, which is also
        // left-aligned at the left edge.
        std::vector<std::string> names;
        for (const auto& t : page.Texts)
            if (t.X < 100 && t.Y >= kFirstRowY && t.Y < page.Texts.back().Y &&
                t.Align == platform::TA_LEFT)
                names.push_back(t.Text);
        return names;
    }

    testing_support::ScriptedMessages messages;
    tally::DirectoryResult result;
    platform::RecordingCanvas window;
    // Declared after result and window because it refers to both.
    view::ListLayout layout;
    RecordingPrinter printer;
    print::ReportSettings settings;
};

TEST_F(PrintedReportTest, ShortListingFitsOnePageWithTitleAndFooter) {
    print_testing::BuildFlat(result, 3);
    Print(50);
    ASSERT_EQ(printer.Ended, 1);
    EXPECT_EQ(printer.NewPages, 0);
    ASSERT_EQ(printer.Pages.size(), 1u);
    const RecordedPage& page = printer.Pages[0];
    EXPECT_EQ(Names(page), (std::vector<std::string>{"/data/", "d1", "d2", "Free Space"}));
    // Rows 0..2, the blank row 3, the free-space row 4.
    EXPECT_EQ(Find(page, "Free Space")->Y, kFirstRowY + 4 * kRow);

    const RecordedText* title = Find(page, "Quillmere - /data");
    ASSERT_NE(title, nullptr);
    // Half of the paper width of 700: the title is centred.
    EXPECT_EQ(title->X, 350);
    EXPECT_EQ(title->Y, 0);
    EXPECT_TRUE(title->Font.Bold && title->Font.Underline);
    EXPECT_EQ(Find(page, "Name")->Y, 24);
    EXPECT_EQ(printer.Title, QStringLiteral("Quillmere - /data"));

    // For 50 rows the bottom is 856, so the footer line starts at 840.
    const int footerTop = BottomFor(50) - kRow;
    const platform::CanvasRect footerClip{0, footerTop, 700, BottomFor(50)};
    const RecordedText* date = Find(page, settings.DateLine);
    const RecordedText* number = Find(page, "Page 1");
    const RecordedText* legend = Find(page, "* - Including Subdirectories");
    ASSERT_TRUE(date && number && legend);
    for (const RecordedText* t : {date, number, legend}) {
        EXPECT_EQ(t->Y, footerTop);
        EXPECT_EQ(t->Rect, footerClip);
        // The three texts share one line and one clip rectangle as wide as the paper; their
        // alignment at 0, 350 and 700 is what separates them.
        EXPECT_TRUE(t->Options & platform::ETO_CLIPPED);
        EXPECT_TRUE(t->Font.Bold) << "the contrasting weight of a normal print font";
    }
    EXPECT_EQ(date->X, 0);
    EXPECT_EQ(date->Align, platform::TA_LEFT);
    EXPECT_EQ(number->X, 350);
    EXPECT_EQ(number->Align, platform::TA_CENTER);
    EXPECT_EQ(legend->X, 700);
    EXPECT_EQ(legend->Align, platform::TA_RIGHT);
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(PrintedReportTest, LastOfThreePagesHoldsOnlyTheFreeSpaceRow) {
    // 95 directories, a blank row and the free-space row. Page 1 holds rows 0 to 47, ending with
    // d47. Page 2 holds rows 48 to 95, which are d48 to d94 and the blank row. Row 96, the free
    // space, is left for page 3.
    print_testing::BuildFlat(result, 95);  // 97 rows at 48 a page
    Print(48);
    ASSERT_EQ(printer.Pages.size(), 3u);
    // Starting the document opens the first page, so three pages need two page changes.
    EXPECT_EQ(printer.NewPages, 2);
    EXPECT_EQ(Names(printer.Pages[0]).front(), "/data/");
    EXPECT_EQ(Names(printer.Pages[0]).back(), "d47");
    EXPECT_EQ(Names(printer.Pages[1]).front(), "d48");
    EXPECT_EQ(Names(printer.Pages[1]).back(), "d94");  // then the blank row
    EXPECT_EQ(Names(printer.Pages[2]), std::vector<std::string>{"Free Space"});
    // Rows start at the top again on each page, whatever their number in the listing.
    EXPECT_EQ(Find(printer.Pages[2], "Free Space")->Y, kFirstRowY);
    for (int p = 0; p < 3; ++p) {
        EXPECT_NE(Find(printer.Pages[p], "Page " + std::to_string(p + 1)), nullptr);
        EXPECT_NE(Find(printer.Pages[p], "Quillmere - /data"), nullptr);
    }
    // The column rules of the last page end with its one row.
    for (const auto& line : printer.Pages[2].Lines)
        if (line.X1 == line.X2 && line.Y1 == 24) {
            // The rules reach down to the last pixel of the only row: 40 + 16 - 1 = 55.
            EXPECT_EQ(line.Y2, kFirstRowY + kRow - 1);
        }
}

TEST_F(PrintedReportTest, PageRangesPrintOnlyTheirPages) {
    struct Case {
        print::PageRange Range;
        std::vector<std::string> Footers;
        int NewPages;
    };
    // Pages before the range must not cause a page change: page 2 alone needs none, and pages 2 to
    // 3 need one.
    const Case cases[] = {
        {{2, 2}, {"Page 2"}, 0},
        {{1, 1}, {"Page 1"}, 0},
        {{2, print::kAllPages}, {"Page 2", "Page 3"}, 1},
        {{1, 2}, {"Page 1", "Page 2"}, 1},
    };
    print_testing::BuildFlat(result, 95);
    for (const Case& c : cases) {
        // The recorder adds up pages and counters, so each case starts with a new one.
        printer = RecordingPrinter();
        Print(48, c.Range);
        // Puts the range in one number for the failure text: 2 to 2 gives 202.
        SCOPED_TRACE(c.Range.PageStart * 100 + c.Range.PageEnd);
        EXPECT_EQ(printer.NewPages, c.NewPages);
        ASSERT_EQ(printer.Pages.size(), c.Footers.size());
        for (std::size_t i = 0; i < c.Footers.size(); ++i)
            EXPECT_NE(Find(printer.Pages[i], c.Footers[i]), nullptr);
    }
    // The last case began at page 1, so its first page opens with the root.
    EXPECT_EQ(Names(printer.Pages[0]).front(), "/data/");
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(PrintedReportTest, StartAfterTheLastPagePrintsNothingAndTheNextPrintWorks) {
    print_testing::BuildFlat(result, 95);
    Print(48, {4, print::kAllPages});
    // The document has to be aborted, not ended, so that no empty page comes out.
    EXPECT_EQ(printer.Aborted, 1);
    EXPECT_EQ(printer.Ended, 0);
    EXPECT_TRUE(printer.Pages.empty());
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_EQ(messages.Calls[0].Text, QStringLiteral("Only 3 pages, nothing printed."));
    EXPECT_EQ(messages.Calls[0].Kind, platform::MsgKind::Warning);
    EXPECT_EQ(messages.Calls[0].Buttons, platform::MsgButtons::Ok);

    // Uses the same printer and layout again, to show that the abandoned print left nothing behind
    // that disturbs the next. The message count stays at 1.
    Print(48);
    EXPECT_EQ(printer.Ended, 1);
    EXPECT_EQ(printer.Pages.size(), 3u);
    EXPECT_EQ(messages.Calls.size(), 1u);

    print_testing::BuildFlat(result, 3);
    // Three directories, the blank row and the free space make five rows, which fit one page; the
    // message then uses the singular.
    Print(48, {2, 5});
    EXPECT_EQ(messages.Calls.back().Text, QStringLiteral("Only 1 page, nothing printed."));
}

TEST_F(PrintedReportTest, RefusesPagesThatHoldNoRowAndRangesOfNoPage) {
    print_testing::BuildFlat(result, 3);
    // The page ends at 56, which leaves room for the title, the header and the footer but for no
    // row. Without a refusal the listing could never advance to its next row.
    Print(0);
    EXPECT_EQ(printer.Aborted, 1);
    EXPECT_EQ(printer.Ended, 0);
    ASSERT_EQ(messages.Calls.size(), 1u);
    EXPECT_TRUE(messages.Calls[0].Text.contains(QStringLiteral("too large for the page")));

    // The options dialog lets 0 to 0 through, so the refusal has to come from PrintListing. The
    // abort count is 2 because the printer is the one used above.
    Print(50, {0, 0});
    EXPECT_EQ(printer.Aborted, 2);
    EXPECT_EQ(printer.Ended, 0);
    EXPECT_EQ(messages.Calls.back().Text, QStringLiteral("There is no page 0, nothing printed."));
}

TEST_F(PrintedReportTest, ProgressCountsThePagesPrintedAndCancelAbandonsTheDocument) {
    // Records each page it is told of; stops before page StopAt of the print.
    struct Progress : print::PrintProgress {
        std::vector<std::pair<int, int>> Told;
        int StopAt = 0;
        bool NextPage(std::int32_t page, std::int32_t pages) override {
            Told.emplace_back(page, pages);
            return page == StopAt;
        }
    };
    print_testing::BuildFlat(result, 95);  // 97 rows: 3 pages of 48
    const struct {
        print::PageRange Range;
        int StopAt;
        std::vector<std::pair<int, int>> Told;
        std::size_t Pages;
    } cases[] = {
        {{1, print::kAllPages}, 0, {{1, 3}, {2, 3}, {3, 3}}, 3},
        {{2, print::kAllPages}, 0, {{1, 2}, {2, 2}}, 2},
        {{2, 9}, 0, {{1, 2}, {2, 2}}, 2},
        {{1, print::kAllPages}, 2, {{1, 3}, {2, 3}}, 0},  // Cancel at the second page
    };
    for (const auto& c : cases) {
        printer = RecordingPrinter();
        printer.Canvas.Clip = {0, 0, 700, BottomFor(48)};
        settings.Pages = c.Range;
        Progress progress;
        progress.StopAt = c.StopAt;
        print::PrintListing(testing_support::TestServices().With(messages), layout, printer,
                            settings, &progress);
        SCOPED_TRACE(c.Range.PageStart * 100 + c.StopAt);
        EXPECT_EQ(progress.Told, c.Told);
        EXPECT_EQ(printer.Pages.size(), c.Pages);
        EXPECT_EQ(printer.Aborted, c.StopAt ? 1 : 0);
        EXPECT_EQ(printer.Ended, c.StopAt ? 0 : 1);
    }
    EXPECT_TRUE(messages.Calls.empty());  // a cancelled print says nothing
}

TEST_F(PrintedReportTest, PrintsWithACopyAndLeavesTheWindowLayoutAlone) {
    print_testing::BuildFlat(result, 3);
    layout.NoteFontWeight(window);
    layout.LayoutColumns(window);
    const auto col = layout.Geometry().Col;
    const auto rowHeight = layout.Geometry().RowHeight, avg = layout.Geometry().AvgCharWidth;
    // The window may paint while the print runs: its layout still describes the window.
    struct WatchingPrinter : RecordingPrinter {
        const view::ListLayout* Layout = nullptr;
        bool WindowKept = false;
        void EndDoc() override {
            WindowKept = Layout->Geometry().TopOffset == 0 && !Canvas.Texts.empty();
            RecordingPrinter::EndDoc();
        }
    } watching;
    watching.Layout = &layout;
    watching.Canvas.Clip = {0, 0, 700, BottomFor(50)};
    settings.Font.PixelHeight = 40;
    print::PrintListing(testing_support::TestServices().With(messages), layout, watching, settings);
    EXPECT_TRUE(watching.WindowKept);
    // Nothing was drawn on the window's canvas: the print draws on the printer's alone.
    EXPECT_TRUE(window.Texts.empty());
    EXPECT_EQ(layout.Geometry().Col, col);
    EXPECT_EQ(layout.Geometry().RowHeight, rowHeight);
    EXPECT_EQ(layout.Geometry().AvgCharWidth, avg);
    EXPECT_EQ(layout.Geometry().TopOffset, 0);
    EXPECT_EQ(layout.Geometry().FirstRowY, kRow);
    EXPECT_EQ(layout.Geometry().RightEdge, 639);

    watching.Refuse = true;
    print::PrintListing(testing_support::TestServices().With(messages), layout, watching, settings);
    EXPECT_EQ(layout.Geometry().Col, col);
    EXPECT_TRUE(window.Texts.empty());
}

// The x of the column rules (Col[1..5]) of a page.
std::vector<int> ColumnRules(const RecordedPage& page) {
    // A column rule is a vertical line that starts at 24, the top of the header row; other lines
    // are passed over.
    std::vector<int> xs;
    for (const auto& line : page.Lines)
        if (line.X1 == line.X2 && line.Y1 == 24) xs.push_back(line.X1);
    return xs;
}

TEST_F(PrintedReportTest, ColumnsTooWideForThePaperAreShiftedLeft) {
    // A deep tree whose widest name text is "Free Space" (70 pixels): on narrow paper the
    // name column gets back those 70 pixels before the paper's own shift.
    print_testing::BuildResult(
        result, {{-1, "", 1, 1e12L}, {0, "a", 2, 1e12L}, {1, "b", 3, 1e12L}, {2, "c", 4, 1e12L}});
    printer.Canvas.Clip = {0, 0, 2000, BottomFor(10)};
    print::PrintListing(testing_support::TestServices().With(messages), layout, printer, settings);
    const std::vector<int> wide = ColumnRules(printer.Pages.at(0));
    ASSERT_EQ(wide.size(), 5u);
    ASSERT_EQ(wide[0], 70);
    const int numbers = wide[4] - wide[0];  // the four number columns

    struct Case {
        int Width;
        int Col1, Col5;
    };
    const Case cases[] = {
        {numbers + 50, 50, numbers + 50},  // Size* ends at the right edge
        {numbers - 10, 28, 28 + numbers},  // that would push Col[1] below 0: four characters stay
    };
    for (const Case& c : cases) {
        printer = RecordingPrinter();
        printer.Canvas.Clip = {0, 0, c.Width, BottomFor(10)};
        print::PrintListing(testing_support::TestServices().With(messages), layout, printer,
                            settings);
        const std::vector<int> xs = ColumnRules(printer.Pages.at(0));
        ASSERT_EQ(xs.size(), 5u);
        EXPECT_EQ(xs[0], c.Col1);
        EXPECT_EQ(xs[4], c.Col5);
    }
}

TEST(PresetTitle, DropsTheClosingSlashButKeepsTheRoot) {
    EXPECT_EQ(print::PresetTitle("/home/me/"), QStringLiteral("Quillmere - /home/me"));
    EXPECT_EQ(print::PresetTitle("/"), QStringLiteral("Quillmere - /"));
    EXPECT_EQ(print::PresetTitle("/media/\xc3\xa9t\xc3\xa9/"),
              QStringLiteral("Quillmere - /media/\u00e9t\u00e9"));
    // Escaped as the list's first row shows the path, so that it reads as no other.
    EXPECT_EQ(print::PresetTitle("/srv/rtl\u202e"
                                 "evil/caf\xe9/")
                  .toStdString(),
              "Quillmere - /srv/rtl\\u202eevil/caf\\xe9");
}

}  // namespace

// Asked for, a page of the result's Largest Files and Owners lists follows the report, with
// the title and footer of its pages, unless the range ends before the report does.
TEST_F(PrintedReportTest, AFactsPageFollowsTheReportWhenAsked) {
    print_testing::BuildFlat(result, 3);
    tally::FileFacts facts;
    facts.Asked = {2, true, false};
    facts.Largest = {{5000, "d1/big"}, {20, "top"}};
    facts.Owners = {{0, "root", {2, 5020}}};
    result.SetFacts(facts);
    settings.FactsPage = true;
    Print(50);
    ASSERT_EQ(printer.Pages.size(), 2u);
    const RecordedPage& page = printer.Pages[1];
    std::vector<std::string> lines;
    for (const auto& t : page.Texts) lines.push_back(t.Text);
    for (const char* text :
         {"Quillmere - /data", "Largest Files", "Size", "File", "5,000", "/data/d1/big",
          "/data/top", "Owners", "User", "root", "Page 2", "* - Including Subdirectories"})
        EXPECT_NE(Find(page, text), nullptr) << text;
    // The files in their order, each after its size on one line.
    EXPECT_LT(Find(page, "/data/d1/big")->Y, Find(page, "/data/top")->Y);
    EXPECT_EQ(Find(page, "5,000")->Y, Find(page, "/data/d1/big")->Y);
    EXPECT_LT(Find(page, "/data/top")->Y, Find(page, "Owners")->Y);

    printer = RecordingPrinter();
    Print(50, {1, 1});  // the range ends with the report's page
    EXPECT_EQ(printer.Pages.size(), 1u);
    printer = RecordingPrinter();
    settings.FactsPage = false;
    Print(50);
    EXPECT_EQ(printer.Pages.size(), 1u);
}
namespace {

// Asked for, the treemap is a page of its own after the listing's last: the title line,
// then a rectangle for each directory with its name where it fits.
TEST_F(PrintedReportTest, TheTreemapIsAPageAfterTheListing) {
    print_testing::BuildFlat(result, 3);
    settings.Treemap = true;
    Print(50);
    ASSERT_EQ(printer.Ended, 1);
    ASSERT_EQ(printer.Pages.size(), 2u);
    const RecordedPage& map = printer.Pages[1];
    ASSERT_FALSE(map.Texts.empty());
    EXPECT_EQ(map.Texts.front().Text, "Quillmere - /data");
    // Each directory, and the start directory's own files beside its subdirectories.
    ASSERT_FALSE(result.Record(0).OwnSize.IsZero());
    EXPECT_EQ(map.Rectangles.size(), static_cast<std::size_t>(result.LastIndex() + 2));
    const std::string first(result.Record(1).Name.View());
    EXPECT_TRUE(std::any_of(map.Texts.begin(), map.Texts.end(),
                            [&](const RecordedText& t) { return t.Text.rfind(first, 0) == 0; }));

    settings.Treemap = false;
    Print(50);
    EXPECT_EQ(printer.Pages.size(), 3u);  // one page more, the listing's alone
}

}  // namespace
