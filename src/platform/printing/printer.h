#pragma once
// The printer object: page orientation, the job's title and one document at a time, drawn
// page by page on the printer's canvas. QtPrinter prints on the system's default printer,
// or writes a PDF file when the environment variable QUILLMERE_PRINT_TO names one.

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <memory>

#include "platform/drawing/canvas.h"
#include "platform/message_box.h"

class QPrinter;

namespace platform {

class QtCanvas;

class Printer {
public:
    virtual ~Printer() = default;

    virtual QPageLayout::Orientation Orientation() const = 0;
    virtual void SetOrientation(QPageLayout::Orientation orientation) = 0;
    // The title of the next print job.
    virtual void SetTitle(const QString& title) = 0;

    // Starts a document at its first page. False when the printer cannot take one: the
    // printer's error has then been shown in an error box.
    virtual bool BeginDoc() = 0;
    virtual void NewPage() = 0;
    // Ends the document and sends its pages out.
    virtual void EndDoc() = 0;
    // Abandons the document; the printer is free for the next one.
    virtual void Abort() = 0;
    virtual bool Printing() const = 0;

    // The canvas of the page being drawn, from BeginDoc to EndDoc or Abort. Its clip box
    // is the printable part of the page in device pixels.
    virtual Canvas& GetCanvas() = 0;
    // A font chosen at the screen's resolution, at the same size on paper.
    virtual CanvasFont PaperFont(const QFont& font) const = 0;
    // The Qt printer behind this one, for the printer set-up dialog; nullptr when none.
    virtual QPrinter* Device() { return nullptr; }
};

class QtPrinter : public Printer {
public:
    // HighResolution; the destination as the environment says (see above). Its errors are
    // told through boxes, which outlives it.
    explicit QtPrinter(MessageResponder& boxes);
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    QPageLayout::Orientation Orientation() const override;
    void SetOrientation(QPageLayout::Orientation orientation) override;
    void SetTitle(const QString& title) override;
    bool BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    // Nothing comes out of a document on which nothing has been drawn yet: the device is
    // only opened by the first drawing (Qt's printers cannot take back a started job).
    void Abort() override;
    bool Printing() const override { return printing_; }
    Canvas& GetCanvas() override;
    CanvasFont PaperFont(const QFont& font) const override;
    QPrinter* Device() override { return printer_.get(); }

    class PageCanvas;

private:
    // The printer's error for the present destination; empty when it can take a document.
    QString DestinationError() const;
    // Opens the device on the first drawing of a document; false (error shown) if it fails.
    bool Open();
    void Close();

    MessageResponder& boxes_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PageCanvas> canvas_;
    bool printing_ = false;
    bool failed_ = false;  // the device would not open: the document draws nowhere
};

// The program's printer, made when a print first asks for it (most runs never print) and
// kept for the rest of the run, its orientation and title with it. main() owns it, after
// the application object, so that it goes before Qt's plugins do.
class PrinterOnDemand {
public:
    // boxes: where the printer tells its errors; it outlives this.
    explicit PrinterOnDemand(MessageResponder& boxes) : boxes_(boxes) {}
    Printer& Get();

private:
    MessageResponder& boxes_;
    std::unique_ptr<QtPrinter> printer_;
};

}  // namespace platform
