#pragma once
// The help window: the program's manual in a text browser, with back and forward, the
// table of contents, a search within the page and the way out to the desktop's browser.
// One window serves every help call; over a modal dialog it is modal itself, so it can be
// read and closed while the dialog waits.

#include <QUrl>
#include <QWidget>

#include "platform/widgets/qt_message_responder.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace platform {

class Desktop;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // desktop: where the manual is and the desktop's browser; it outlives the window.
    explicit HelpWindow(Desktop& desktop, QWidget* parent = nullptr);

    // Opens url (the manual at a section) and brings the window to the front.
    void ShowAt(const QUrl& url);
    QUrl Source() const;

private:
    QHBoxLayout* BuildBar();  // the row of controls above the page
    void ConnectBar();
    void AddKeys();
    // Moves the text cursor to the top of the page shown unless it is in view already, so
    // that a search or a step in the history goes on from where the reader is.
    void CursorToReadingPosition();
    void Back();
    void Forward();
    // Every picture of the page at its own size, or at the page's width when it is wider.
    void FitPictures();

protected:
    // The pictures are fitted again whenever the page's width changes, the first layout of a
    // window being shown among them; Tab and Shift+Tab leave the page.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Looks for the search text from the cursor on, starting over at the other end once.
    void Find(bool backward);
    void OpenInBrowser();

    Desktop& desktop_;
    // The window is only there with a display: what it cannot do is told in the desktop's
    // own box.
    QtMessageResponder boxes_{desktop_};
    QTextBrowser* browser_;
    QToolButton* backButton_;
    QToolButton* forwardButton_;
    QToolButton* contentsButton_;
    QLineEdit* findEdit_;
    QToolButton* findPreviousButton_;
    QToolButton* findNextButton_;
    QLabel* findStatus_;
    QToolButton* browserButton_;
    QCheckBox* alwaysBrowserCheck_;
};

}  // namespace platform
