#pragma once
// What the program asks of the desktop it runs on: a cursor on the screen, a file or a page
// opened with the desktop's own opener, and the program's manual in its own help window.
// main() makes the one the program uses and hands it down (see Services); a test makes one
// of its own. A run without a window has NoDesktop: nothing is shown or opened.

#include <QString>
#include <QUrl>

#include "platform/screen_cursor.h"

namespace platform {

class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows kind as the cursor and keeps it as the one shown.
    void SetCursor(CursorKind kind) {
        cursor_ = kind;
        ShowCursor(kind);
    }
    CursorKind Cursor() const { return cursor_; }
    // Opens url with the desktop's opener (a folder in the file manager); false when it
    // could not.
    virtual bool Open(const QUrl& url) = 0;
    // Shows the manual at url in the program's help window; false when there is none.
    virtual bool ViewManual(const QUrl& url) = 0;

    // The help file the help call opens: "QUILLMER.HLP" beside the program unless another
    // is set.
    QString HelpFile() const;
    void SetHelpFile(const QString& path) { helpFile_ = path; }
    // The manual's main page: ":/manual/quillmere.html" among the resources unless another
    // is set.
    QString Manual() const;
    void SetManual(const QString& path) { manual_ = path; }

protected:
    virtual void ShowCursor(CursorKind kind) = 0;

private:
    CursorKind cursor_ = CursorKind::Default;
    QString helpFile_;
    QString manual_;
};

// A run without a window: it keeps the cursor asked for and shows and opens nothing.
class NoDesktop final : public Desktop {
public:
    bool Open(const QUrl&) override { return false; }
    bool ViewManual(const QUrl&) override { return false; }

protected:
    void ShowCursor(CursorKind) override {}
};

}  // namespace platform
