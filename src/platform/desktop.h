#pragma once
// What the program asks of the desktop it runs on: a cursor on the screen, a file or a page
// opened with the desktop's own opener, and the program's manual in its own help window.
// main() makes the one the program uses and puts it in force while it runs; a test puts in
// force one of its own. With none in force nothing is shown or opened (a run without a
// window, a test of code that needs none).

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

// While it lives, desktop (not owned, outliving it) is the one the program asks; the one
// before it is asked again when it goes.
class DesktopInForce {
public:
    explicit DesktopInForce(Desktop& desktop);
    ~DesktopInForce();
    DesktopInForce(const DesktopInForce&) = delete;
    DesktopInForce& operator=(const DesktopInForce&) = delete;

private:
    Desktop* const before_;
};

// The desktop in force; nullptr when there is none.
Desktop* DesktopInUse();

}  // namespace platform
