// Printing from the results window to a PDF file (QUILLMERE_PRINT_TO), read back with
// pdftotext: the title line, the column titles, the rows in row-walk order, the free-space
// row, the footer and the page numbers; the window's layout and colours afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "../testing/find_child.h"
#include "../testing/recording_owner.h"
#include "../testing/scripted_messages.h"
#include "../testing/test_services.h"
#include "../testing/window_events.h"
#include "platform/printing/printer.h"
#include "platform/regional.h"
#include "platform/widgets/color_edit.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/system_font.h"
#include "print/forms/print_options_dialog.h"
#include "print/forms/report_printing.h"
#include "print_options_controls.h"
#include "report_fixture.h"
#include "view/forms/results_window.h"

namespace {

QFont ListFont() {
    return platform::SystemFont(QStringLiteral("MS Sans Serif"), 11, true);
}

// Prints through a real QtPrinter that writes to a PDF in a temporary directory. A test fills
// result, calls Show, prints through printing and reads the file back with PdfText. The members
// depend on their order: messages refers into services, form to result, and printing to form, so
// each comes after what it uses.
class PrintToPdf : public ::testing::Test {
protected:
    PrintToPdf() {
        pdf = dir.filePath(QStringLiteral("report.pdf"));
        // The variable is set only while the QtPrinter is constructed, which is when it picks up
        // the file name, and then removed, so that another QtPrinter made by a test finds none.
        qputenv("QUILLMERE_PRINT_TO", pdf.toLocal8Bit());
        printer = std::make_unique<platform::QtPrinter>(messages);
        qunsetenv("QUILLMERE_PRINT_TO");
        inUse = printer.get();
        settings.Font = ListFont();
    }

    // result must be filled before this, as the window is prepared from it.
    void Show() {
        form.PrepareResults(shown, owner);
        form.setWindowState(Qt::WindowNoState);
        testing_support::ResizeTo(form, 800, 500);
    }

    // The PDF's text, pages separated by form feeds.
    QString PdfText() const {
        QProcess pdftotext;
        // -layout keeps a row's columns on one line of text and - sends the text to standard
        // output.
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Also fails, with an empty text, when pdftotext cannot be started.
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<platform::QtPrinter> printer;
    platform::Printer* inUse = nullptr;  // the printer the program hands to a print
    testing_support::TestServices services;
    testing_support::ScriptedMessages& messages = services.Messages;
    tally::DirectoryResult result;
    view::ResultsWindow form{result, services.Get()};
    const view::ShownResult shown{
        .Units = view::UnitsFromGroups(0, 0, view::SeparatorsOf(platform::SystemRegional())),
        .Colors = {},
        .DirFont = ListFont()};
    testing_support::RecordingOwner owner;
    print::PrintSettings settings;  // as the main window keeps them
    // The settings go through callbacks: a print reads them from the fixture and stores the
    // confirmed ones back, so a test can look at settings afterwards. The printer is looked up
    // through inUse each time its callback is called, which lets a test exchange it.
    print::ReportPrinting printing{
        form,
        {[this] { return settings; }, [this](const print::PrintSettings& s) { settings = s; }},
        {[this]() -> platform::Printer& { return *inUse; }, platform::SystemSteadyClock()},
        services.Get()};
};

TEST_F(PrintToPdf, OnePageWithTitleHeaderRowsInWalkOrderAndFooter) {
    // Stored breadth-first: the row walk shows alpha, its child beta, then gamma.
    print_testing::BuildResult(result, {{-1, "", 3, 3000},
                                        {0, "alpha", 5, 50000},
                                        {0, "gamma", 7, 7000},
                                        {1, "beta", 11, 1100000}});
    Show();
    printing.PrintReport(false);
    EXPECT_TRUE(messages.Calls.empty());
    const QString text = PdfText();
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << qPrintable(text);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Title, column titles, five rows and footer make 8 lines; SkipEmptyParts has dropped the
    // blank ones.
    ASSERT_GE(lines.size(), 8) << qPrintable(text);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Quillmere - /data"));
    for (const char* title : {"Name", "Files", "Files*", "Size", "Size*"})
        EXPECT_TRUE(lines[1].contains(QLatin1String(title))) << qPrintable(lines[1]);
    const QStringList order{"/data/", "alpha", "beta", "gamma", "Free Space"};
    // Row i stands at lines[2 + i], after the title and the column titles, so Free Space is
    // expected at lines[6].
    for (int i = 0; i < order.size(); ++i)
        EXPECT_TRUE(lines[2 + i].trimmed().startsWith(order[i])) << qPrintable(lines[2 + i]);
    // alpha's own 50000 and the 1100000 of beta below it make 1150000. The separators come from
    // the system's locale, so the number may also stand without them.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("1,150,000")) ||
                lines[3].contains(QStringLiteral("1150000")))
        << "alpha with its subdirectory: " << qPrintable(lines[3]);
    const auto footer = *std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Page 1"));
    });
    EXPECT_TRUE(footer.contains(testing_support::Child<QLabel>(form, "dateLabel")->text()))
        << qPrintable(footer);
    EXPECT_TRUE(footer.contains(QStringLiteral("* - Including Subdirectories")));

    EXPECT_EQ(form.Layout().Geometry().TopOffset, 0);
}

TEST_F(PrintToPdf, LongListingGetsNumberedPagesAndTheRangeChosenInTheDialog) {
    // The start directory and d1 to d199, so d199 is the last directory row.
    print_testing::BuildFlat(result, 200);
    Show();
    printing.PrintReport(false);
    const QString all = PdfText();
    const int pages = int(all.count(QLatin1Char('\f')));
    // The range 2 to 2 asked for below needs a second page.
    ASSERT_GE(pages, 2) << qPrintable(all);
    for (int p = 1; p <= pages; ++p) EXPECT_TRUE(all.contains(QStringLiteral("Page %1").arg(p)));
    EXPECT_EQ(all.count(QStringLiteral("Quillmere - /data")), pages)
        << "a title line on every page";
    EXPECT_TRUE(all.contains(QStringLiteral("d199")));
    EXPECT_TRUE(all.contains(QStringLiteral("Free Space")));

    // The dialog: its own title, range 2 to 2, landscape, another directory colour.
    QFile::remove(pdf);
    // Queued before PrintReport(true), which does not return while its dialog is up; the dialog's
    // event loop runs the lambda.
    QTimer::singleShot(0, &form, [] {
        auto* dialog = qobject_cast<print::PrintOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const print_testing::PrintOptionsControls options(*dialog);
        EXPECT_EQ(options.titleEdit->text(), QStringLiteral("Quillmere - /data"));
        options.titleEdit->setText(QStringLiteral("Archive listing"));
        options.pageRangeGroup->Button(1)->click();
        options.pageStartEdit->setText(QStringLiteral("2"));
        options.pageEndEdit->setText(QStringLiteral("2"));
        options.orientationGroup->Button(1)->click();
        options.dirColorEdit->SetColor(Qt::red);
        options.printButton->click();
    });
    printing.PrintReport(true);
    const QString second = PdfText();
    EXPECT_EQ(second.count(QLatin1Char('\f')), 1);
    // The only page in the file keeps its number in the whole report.
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2")));
    EXPECT_TRUE(second.contains(QStringLiteral("Archive listing")));
    // The row of the start directory stands on page 1, which the range leaves out.
    EXPECT_FALSE(second.contains(QStringLiteral("/data/")));
    EXPECT_EQ(printer->Orientation(), QPageLayout::Landscape);
    // Print stored the confirmed choices through the fixture's callback.
    EXPECT_EQ(settings.Colors.Dir, QColor(Qt::red));
    EXPECT_EQ(settings.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(settings.Title, QStringLiteral("Archive listing"));
    EXPECT_EQ(form.Layout().Colors().Dir, QColor(Qt::cyan)) << "the window keeps its own colours";

    // The next dialog remembers the range; Cancel prints nothing.
    QFile::remove(pdf);
    QTimer::singleShot(0, &form, [] {
        auto* dialog = qobject_cast<print::PrintOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const print_testing::PrintOptionsControls options(*dialog);
        EXPECT_EQ(options.pageStartEdit->text(), QStringLiteral("2"));
        options.cancelButton->click();
    });
    printing.PrintReport(true);
    // The file was removed before the dialog, so its absence shows that Cancel wrote nothing.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintToPdf, NoPrinterAndAnUnwritableFileGiveTheErrorAndNothingBreaks) {
    print_testing::BuildFlat(result, 3);
    Show();
    platform::QtPrinter nowhere(messages);  // no QUILLMERE_PRINT_TO
    // Without a printer QPrinter falls back to PDF output; another format means that a real
    // printer would be used.
    if (nowhere.Device()->outputFormat() != QPrinter::PdfFormat)
        GTEST_SKIP() << "this machine has a printer";
    inUse = &nowhere;
    printing.PrintReport(false);
    // The first print had no file name and no printer. This one has a file name, but in a
    // directory that does not exist, so the file cannot be created; each print gives one message.
    nowhere.Device()->setOutputFileName(dir.filePath(QStringLiteral("missing/report.pdf")));
    printing.PrintReport(false);
    ASSERT_EQ(messages.Calls.size(), 2u);
    EXPECT_EQ(messages.Calls[0].Kind, platform::MsgKind::Error);
    EXPECT_TRUE(messages.Calls[0].Text.contains(QStringLiteral("no default printer")));
    EXPECT_TRUE(messages.Calls[1].Text.contains(QStringLiteral("missing/report.pdf")));
    EXPECT_EQ(form.Layout().Geometry().TopOffset, 0);

    // A range after the last page: nothing comes out, not even an empty file.
    inUse = printer.get();
    QTimer::singleShot(0, &form, [] {
        auto* dialog = qobject_cast<print::PrintOptionsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const print_testing::PrintOptionsControls options(*dialog);
        options.pageRangeGroup->Button(1)->click();
        // Three entries fit one page, so a range from 4 to 9 starts after the end.
        options.pageStartEdit->setText(QStringLiteral("4"));
        options.pageEndEdit->setText(QStringLiteral("9"));
        options.printButton->click();
    });
    printing.PrintReport(true);
    EXPECT_EQ(messages.Calls.back().Text, QStringLiteral("Only 1 page, nothing printed."));
    // The earlier prints of this test went to nowhere, so a file here could come only from this
    // one.
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
