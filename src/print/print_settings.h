#pragma once
// What a print is made with. The main window keeps it between prints; the Printer Options
// dialog returns a changed one when Print is pressed.

#include <QFont>
#include <QPageLayout>
#include <QString>

#include "print/page_range.h"
#include "view/bar_colors.h"

namespace print {

struct PrintSettings {
    QString Title;  // the title line and the print job's title
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    QFont Font;            // the print font: the directory font until one is chosen apart
    bool FontOwn = false;  // Font was chosen in the print options, apart from the directory font
    view::BarColors Colors;
    PageRange Pages;
    bool FactsPage = false;  // a page of the largest files and the owners after the report
    bool Treemap = false;    // a page with the treemap after the report
};

}  // namespace print
