/*
 * Draws go to one shared canvas, and NewPage and EndDoc each move its contents into a pending list
 * and clear it. Only EndDoc adds the pending pages to Pages, so an aborted document leaves no
 * pages there. Pages and the counters carry over from one document to the next.
 */
#pragma once
// A printer for tests: pages are drawn on a RecordingCanvas and kept as they are ended;
// every call of the document is counted.

#include <vector>

#include "platform/drawing/qt_canvas.h"
#include "platform/drawing/recording_canvas.h"
#include "platform/printing/printer.h"

namespace print_testing {

struct RecordedPage {
    std::vector<platform::RecordedText> Texts;
    std::vector<platform::RecordedLine> Lines;
    std::vector<platform::RecordedRectangle> Rectangles;
};

class RecordingPrinter : public platform::Printer {
public:
    platform::RecordingCanvas Canvas;
    std::vector<RecordedPage> Pages;  // the pages of ended documents
    QString Title;
    QPageLayout::Orientation Orient = QPageLayout::Portrait;
    bool Refuse = false;  // BeginDoc fails
    int Begun = 0, NewPages = 0, Ended = 0, Aborted = 0;

    QPageLayout::Orientation Orientation() const override { return Orient; }
    void SetOrientation(QPageLayout::Orientation o) override { Orient = o; }
    void SetTitle(const QString& title) override { Title = title; }
    // A refused start returns before anything changes: Begun is not counted and the canvas keeps
    // its contents.
    bool BeginDoc() override {
        if (Refuse) return false;
        ++Begun;
        open_ = true;
        Canvas.ClearRecord();
        pending_.clear();
        return true;
    }
    void NewPage() override {
        ++NewPages;
        TakePage();
    }
    // The last page has no NewPage after it, so it is taken here: two NewPage calls and EndDoc
    // give three pages, even if nothing was drawn on the last.
    void EndDoc() override {
        ++Ended;
        TakePage();
        Pages.insert(Pages.end(), pending_.begin(), pending_.end());
        pending_.clear();
        open_ = false;
    }
    void Abort() override {
        ++Aborted;
        pending_.clear();
        Canvas.ClearRecord();
        open_ = false;
    }
    bool Printing() const override { return open_; }
    platform::Canvas& GetCanvas() override { return Canvas; }
    platform::CanvasFont PaperFont(const QFont& font) const override {
        return platform::CanvasFontFrom(font);
    }

private:
    void TakePage() {
        // Copies the three lists, so clearing the canvas next does not touch the kept page.
        pending_.push_back({Canvas.Texts, Canvas.Lines, Canvas.Rectangles});
        Canvas.ClearRecord();
    }

    bool open_ = false;
    std::vector<RecordedPage> pending_;
};

}  // namespace print_testing
