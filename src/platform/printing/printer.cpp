/*
 * Prints one document at a time through a canvas that stands for two: a measuring one on a small
 * image and, once something is drawn, one on the device. BeginDoc only checks the destination and
 * sets the flags; the first drawing, NewPage or EndDoc opens the device through Open, which
 * attaches the page canvas. EndDoc and Abort both finish in Close, after which the canvas measures
 * again. If opening fails, failed_ sends the rest of the document's drawing to the image, so the
 * error is shown once.
 */
#include "platform/printing/printer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

#include "platform/drawing/qt_canvas.h"
#include "platform/message_box.h"

namespace platform {

// The printer's canvas. Until the first drawing it measures on an image of the printer's
// resolution (fonts are pixel-sized, so the metrics are the same); the first drawing opens
// the device and carries the canvas state over.
class QtPrinter::PageCanvas : public Canvas {
public:
    explicit PageCanvas(QtPrinter& owner) : owner_(owner), image_(1, 1, QImage::Format_RGB32) {
        // QImage takes dots per metre and an inch is 0.0254 m: 1200 dpi becomes 47244.
        image_.setDotsPerMeterX(qRound(owner.printer_->logicalDpiX() / 0.0254));
        image_.setDotsPerMeterY(qRound(owner.printer_->logicalDpiY() / 0.0254));
        measure_ = std::make_unique<QtCanvas>(&image_, TextRuns::Immediate, &widths_);
    }

    // Kept for the measuring and every page of every document.
    GlyphWidths* Widths() { return &widths_; }

    bool Opened() const { return page_ != nullptr; }
    void Attach(std::unique_ptr<QtCanvas> page) {
        page->SetPenColor(measure_->PenColor());
        page->SetBrushColor(measure_->BrushColor());
        page->SetFont(measure_->Font());
        page->SetTextAlign(measure_->GetTextAlign());
        page->SetROP2(measure_->GetROP2());
        // The position comes from x_ and y_, so a line begun by a MoveToEx before the device was
        // open still starts there.
        page->MoveToEx(x_, y_);
        page_ = std::move(page);
    }
    // Ends the painting on the device.
    void Detach() { page_.reset(); }
    // Draws everything on the page so far, before the next page is begun.
    void Flush() {
        if (page_) page_->Flush();
    }
    // Forgets what is not drawn yet, for a document that is abandoned.
    void Discard() {
        if (page_) page_->DiscardHeldText();
    }

    void SetPenColor(const QColor& color) override { Current().SetPenColor(color); }
    QColor PenColor() const override { return Current().PenColor(); }
    void SetBrushColor(const QColor& color) override { Current().SetBrushColor(color); }
    QColor BrushColor() const override { return Current().BrushColor(); }
    void SetFont(const CanvasFont& font) override { Current().SetFont(font); }
    const CanvasFont& Font() const override { return Current().Font(); }
    TextMetrics GetTextMetrics() override { return Current().GetTextMetrics(); }
    int TextWidth(std::string_view utf8) override { return Current().TextWidth(utf8); }
    bool DigitsTabular() override { return Current().DigitsTabular(); }
    void SetTextAlign(unsigned align) override { Current().SetTextAlign(align); }
    unsigned GetTextAlign() const override { return Current().GetTextAlign(); }
    void ExtTextOut(int x, int y, unsigned options, const CanvasRect& rect,
                    std::string_view utf8) override {
        Drawing().ExtTextOut(x, y, options, rect, utf8);
    }
    void MoveToEx(int x, int y) override {
        x_ = x;
        y_ = y;
        Current().MoveToEx(x, y);
    }
    void LineTo(int x, int y) override {
        // The position is updated only after drawing: this call may open the device, and Attach
        // must then find the line's start in x_ and y_, not its end.
        Drawing().LineTo(x, y);
        x_ = x;
        y_ = y;
    }
    void SetROP2(RasterOp mode) override { Current().SetROP2(mode); }
    RasterOp GetROP2() const override { return Current().GetROP2(); }
    void Rectangle(int left, int top, int right, int bottom) override {
        Drawing().Rectangle(left, top, right, bottom);
    }
    CanvasRect ClipBox() const override {
        // Asked of the printer itself, so it holds before the device is open too.
        return {0, 0, owner_.printer_->width(), owner_.printer_->height()};
    }

private:
    QtCanvas& Current() const { return page_ ? *page_ : *measure_; }
    QtCanvas& Drawing() {
        // Outside a document, or after a failed opening, drawing falls through to the one-pixel
        // measuring image and leaves nothing on paper.
        if (!page_ && owner_.printing_ && !owner_.failed_) owner_.Open();
        return Current();
    }

    QtPrinter& owner_;
    QImage image_;
    GlyphWidths widths_;
    // Both canvases are declared after image_ and widths_, whose addresses they are given, so they
    // are destroyed first.
    std::unique_ptr<QtCanvas> measure_;
    std::unique_ptr<QtCanvas> page_;
    int x_ = 0, y_ = 0;
};

namespace {

bool CanWrite(const QString& file) {
    const QFileInfo info(file);
    // An existing target must be a writable regular file; for a new one, its folder must exist and
    // be writable.
    if (info.exists()) return info.isFile() && info.isWritable();
    const QFileInfo folder(info.absolutePath());
    return folder.isDir() && folder.isWritable();
}

}  // namespace

Printer& PrinterOnDemand::Get() {
    if (!printer_) printer_ = std::make_unique<QtPrinter>(boxes_);
    return *printer_;
}

QtPrinter::QtPrinter(MessageResponder& boxes)
    : boxes_(boxes), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // Needs printer_ to be made already, since the canvas reads its resolution at once.
    canvas_ = std::make_unique<PageCanvas>(*this);
    const QString file = qEnvironmentVariable("QUILLMERE_PRINT_TO");
    if (!file.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(file);
    }
    printer_->setCreator(QStringLiteral("Quillmere"));
}

QtPrinter::~QtPrinter() {
    // A document still open is abandoned here, while the printer and canvas still exist.
    Abort();
}

QPageLayout::Orientation QtPrinter::Orientation() const {
    return printer_->pageLayout().orientation();
}

void QtPrinter::SetOrientation(QPageLayout::Orientation orientation) {
    if (!printing_) printer_->setPageOrientation(orientation);
}

void QtPrinter::SetTitle(const QString& title) {
    if (!printing_) printer_->setDocName(title);
}

QString QtPrinter::DestinationError() const {
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer_->outputFileName();
        // QPrinter falls back to PDF output when the system has no printer, so PDF without a file
        // name means that no destination was chosen.
        if (file.isEmpty())
            return QStringLiteral(
                "There is no default printer. Set one up in the system's printer settings, "
                "choose a printer or a file with Setup in the print options, or name a PDF "
                "file in QUILLMERE_PRINT_TO.");
        if (!CanWrite(file))
            return QStringLiteral("The print file %1 cannot be written.").arg(file);
        return {};
    }
    if (!printer_->isValid())
        return QStringLiteral("The printer %1 is not available.").arg(printer_->printerName());
    return {};
}

bool QtPrinter::BeginDoc() {
    if (printing_) {
        MessageDlg(boxes_, QStringLiteral("Printing is already in progress."), MsgKind::Error,
                   MsgButtons::Ok);
        return false;
    }
    const QString error = DestinationError();
    if (!error.isEmpty()) {
        MessageDlg(boxes_, error, MsgKind::Error, MsgButtons::Ok);
        return false;
    }
    printing_ = true;
    failed_ = false;
    return true;
}

bool QtPrinter::Open() {
    auto page = std::make_unique<QtCanvas>(printer_.get(), TextRuns::Gathered, canvas_->Widths());
    if (!page->Painter().isActive()) {
        // Set before the box is shown, so that drawing done while it is open does not try the
        // device again.
        failed_ = true;
        page.reset();
        // The destination is checked anew, as it may have changed since BeginDoc; the general
        // message is used when that check finds nothing.
        const QString error = DestinationError();
        MessageDlg(boxes_,
                   error.isEmpty() ? QStringLiteral("The printer %1 could not start the document.")
                                         .arg(printer_->printerName())
                                   : error,
                   MsgKind::Error, MsgButtons::Ok);
        return false;
    }
    canvas_->Attach(std::move(page));
    return true;
}

void QtPrinter::Close() {
    canvas_->Detach();
    printing_ = false;
    failed_ = false;
}

void QtPrinter::NewPage() {
    if (!printing_ || failed_) return;
    // A page left blank still counts: without opening the device here, a NewPage before any
    // drawing would be lost.
    if (!canvas_->Opened() && !Open()) return;
    // The page canvas gathers text, and what it still holds belongs to the old page, so it is
    // drawn before the printer moves on.
    canvas_->Flush();
    printer_->newPage();
}

void QtPrinter::EndDoc() {
    if (!printing_) return;
    // A document on which nothing was drawn still opens the device, so that it comes out as a
    // blank page; after a failed opening it is not tried again.
    if (!canvas_->Opened() && !failed_) Open();
    Close();
}

void QtPrinter::Abort() {
    if (!printing_) return;
    if (canvas_->Opened()) {
        // Only a file can be taken back once drawing has begun.
        canvas_->Discard();
        // Held text is dropped first so that ending the painting does not draw it, and the job is
        // aborted while the painter is still active.
        printer_->abort();
        Close();
        // The file is removed only after Close has ended the painting on it.
        if (printer_->outputFormat() == QPrinter::PdfFormat)
            QFile::remove(printer_->outputFileName());
        return;
    }
    // The device was never opened, so only the flags need resetting.
    Close();
}

Canvas& QtPrinter::GetCanvas() {
    return *canvas_;
}

CanvasFont QtPrinter::PaperFont(const QFont& font) const {
    CanvasFont paper = CanvasFontFrom(font);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // Scales by the ratio of the resolutions: 16 pixels at 96 dpi become 200 at 1200 dpi, the same
    // height on paper.
    paper.PixelHeight = qRound(paper.PixelHeight * printer_->logicalDpiY() / screenDpi);
    return paper;
}

}  // namespace platform
