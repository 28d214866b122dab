#pragma once
// The printed report: the results list on paper, page by page, each page with a title
// line, the header row and a footer. It has no drawing code of its own: it points the
// list's layout at the printer's canvas and makes one drawing pass per page.

#include <QString>
#include <cstdint>
#include <string>

#include "platform/drawing/canvas.h"
#include "platform/printing/printer.h"
#include "print/page_range.h"
#include "view/list_layout.h"

namespace platform {
struct Services;
}

namespace print {

// "Quillmere - " + the start path without its closing "/"; the root keeps its "/".
QString PresetTitle(const std::string& resultPath);

struct ReportSettings {
    std::string Title;          // UTF-8: the title line and the print job's title
    platform::CanvasFont Font;  // the print font at the printer's resolution
    std::string DateLine;       // the results window's date line, for the footer
    PageRange Pages;
    view::BarColors Colors;
    // A page of the largest files and the owners after the report (see DrawFactsPage),
    // when the range reaches past the report's last page.
    bool FactsPage = false;
    bool Treemap = false;  // a page with the treemap after the report's last page
};

// What a print tells the one who shows its progress, and asks of them: before each page
// is drawn, which of the pages to print it is (1 to pages); true stops the print.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual bool NextPage(std::int32_t page, std::int32_t pages) = 0;
};

// Rows of the listing that fit on a page below the title line and the header row; 0 or
// less when the page holds none. The layout's metrics and FirstRowY must be set.
std::int32_t RowsPerPage(const view::ListLayout& layout, const platform::CanvasRect& page);

// Prints the result that layout shows on printer, with the hourglass up on services'
// desktop meanwhile. The
// report is drawn with a copy of layout, its units and range, laid out on the paper;
// layout is only read. Refusals (a printer that cannot start, a page that holds no row, a
// range after the last page) are shown in message boxes and print nothing. progress, when
// given, is told of each page and can stop the print: the document is then abandoned,
// without a message.
void PrintListing(const platform::Services& services, const view::ListLayout& layout,
                  platform::Printer& printer, const ReportSettings& settings,
                  PrintProgress* progress = nullptr);

}  // namespace print
