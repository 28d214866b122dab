/*
 * Builds the results dialog, lays its list out for the window's size, draws it and answers the
 * scroll bar, the wheel, the buttons and closing. PrepareResults takes the settings of a showing
 * and asks for a maximised window; the resize that follows runs FormResize, which places the
 * controls, sets the scroll range and calls PaintList. PaintList draws through canvas_ into
 * image_, and paintEvent copies that image to the window and marks the current row on top.
 * imageShown_ and painting_ keep drawing and painting from repeating or calling for each other.
 * owner_ is set by PrepareResults and cleared when DisplayResults returns, and the handlers that
 * need the owner or a laid-out list test it first.
 */
#include "view/forms/results_window.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/help_contexts.h"
#include "platform/regional.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/system_font.h"
#include "results_file/dialog_folder.h"
#include "tally/roll_up.h"
#include "view/forms/results_list_accessible.h"

namespace view {

namespace {

// These two fit the starting size of 561 by 273: the scroll bar at 544 ends at 544 + 17 = 561, and
// the panel at 232 ends at 232 + 41 = 273.
constexpr int kScrollBarWidth = 17;
constexpr int kPanelHeight = 41;

// The parent owns the button. Auto-default is off because a QDialog would otherwise let Enter
// press a button, while here Enter opens the current row's menu.
QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint,
                        const QIcon& glyph, int left) {
    auto* button = new QPushButton(glyph, caption, parent);
    button->setGeometry(left, 8, 75, 25);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// layout_ is made from the caller's result, which has to outlive the window. BuildControls also
// makes the first canvas, so PrepareResults can be called as soon as the constructor returns.
ResultsWindow::ResultsWindow(const tally::DirectoryResult& result,
                             const platform::Services& services, QWidget* parent)
    : QDialog(parent), services_(services), layout_(result) {
    BuildControls();
    FormCreate();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::BuildControls() {
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setWindowTitle(QStringLiteral("Quillmere"));
    setFont(platform::SystemFont(QStringLiteral("System"), 13, true));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    move(200, 99);
    // A hidden window gets its resize event only when it is shown, so FormResize does not run here
    // before the controls below exist.
    resize(561, 273);
    setMouseTracking(true);
    platform::SetHelpContext(this, platform::help::kResultsWindow);
    platform::InstallHelpKey(this, services_.Desktop, services_.Messages);

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setGeometry(544, 0, kScrollBarWidth, 225);
    // valueChanged comes for setValue() in code as well as for the user's scrolling. Code that
    // moves the bar while the layout is unfinished therefore blocks its signals first.
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            [this](int position) { ScrollBar1Scroll(position); });

    bottomPanel_ = new QFrame(this);
    bottomPanel_->setGeometry(0, 232, 561, kPanelHeight);
    bottomPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Children inherit the window's white palette, so the panel is given the application's own
    // back, and it fills its background to cover the list rows drawn beneath it.
    bottomPanel_->setPalette(QApplication::palette());
    bottomPanel_->setAutoFillBackground(true);
    // The text only holds the place; PrepareResults puts the real date line in.
    dateLabel_ = new QLabel(QStringLiteral("TimeLabel"), bottomPanel_);
    dateLabel_->move(180, 16);
    dateLabel_->adjustSize();
    legendLabel_ = new QLabel(QStringLiteral("* - Including Subdirs"), bottomPanel_);
    legendLabel_->move(344, 16);
    legendLabel_->adjustSize();
    saveButton_ =
        MakeButton(bottomPanel_, QStringLiteral("&Save"),
                   QStringLiteral("Saves the details shown for later opening or comparison"),
                   platform::GlyphIcon("document-save", QStyle::SP_DialogSaveButton), 8);
    printButton_ = MakeButton(bottomPanel_, QStringLiteral("&Print"),
                              QStringLiteral("Prints the details shown"),
                              platform::GlyphIcon("document-print", QStyle::SP_FileIcon), 96);
    closeButton_ = MakeButton(
        bottomPanel_, QStringLiteral("&Close"), QStringLiteral("Returns to the previous screen"),
        platform::GlyphIcon("window-close", QStyle::SP_DialogCloseButton), 480);
    connect(saveButton_, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(closeButton_, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    // The filter lets the window see what happens over these children: a mouse move puts the
    // default cursor back, and a key press is offered to the list before the child acts on it.
    for (QWidget* w : {static_cast<QWidget*>(bottomPanel_), static_cast<QWidget*>(dateLabel_),
                       static_cast<QWidget*>(saveButton_), static_cast<QWidget*>(printButton_),
                       static_cast<QWidget*>(closeButton_)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    saveDialog_.Title = QStringLiteral("Save Quillmere File");
    // Lower case, as extensions are here; a file named in capitals is listed and read alike.
    saveDialog_.Filter = QStringLiteral("Quillmere Files (*.qmf)|*.qmf;*.QMF");
    saveDialog_.DefaultExt = QStringLiteral("qmf");
    saveDialog_.Options = platform::kOverwritePrompt | platform::kHideReadOnly |
                          platform::kShowHelp | platform::kPathMustExist;
    saveDialog_.HelpContext = platform::help::kSaveDialog;
    BuildTreemap();
    NameControls();
    AddRowActions();
    // canvas_ must exist before the first resize event, because PrepareResults sets fonts on it
    // without testing it.
    EnsureImageSize();
}

// Object names for finding the controls (tests, accessibility): each member's name.
void ResultsWindow::NameControls() {
    const std::pair<QObject*, const char*> names[] = {
        {scrollBar_, "scrollBar"},     {bottomPanel_, "bottomPanel"}, {dateLabel_, "dateLabel"},
        {legendLabel_, "legendLabel"}, {saveButton_, "saveButton"},   {printButton_, "printButton"},
        {closeButton_, "closeButton"},
    };
    for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
}

QString ResultsWindow::DateLine() const {
    return dateLabel_->text();
}

// The flag is cleared here and not in PrepareResults, so a later showing of the same window does
// not print again.
void ResultsWindow::FormCreate() {
    commandPrintDone_ = false;
}

// exec() returns when the dialog has closed. Clearing owner_ afterwards turns later resizes,
// paints and queued timers into no-ops for the owner, which may then be gone.
void ResultsWindow::DisplayResults(const ShownResult& shown, ResultsWindowOwner& owner) {
    PrepareResults(shown, owner);
    exec();
    owner_ = nullptr;
}

// Sets up one showing without running it. The order counts: fonts and units go into the layout
// before its metrics are taken, and the rows are rebuilt before the treemap and assistive
// technology are told of the new result.
void ResultsWindow::PrepareResults(const ShownResult& shown, ResultsWindowOwner& owner) {
    shown_ = shown;
    owner_ = &owner;
    firstPaintDone_ = false;
    layout_.SetRange(layout_.Result().Header().GraphMin, layout_.Result().Header().GraphMax);
    layout_.SetColors(shown.Colors);
    layout_.SetUnits(shown.Units);
    // The rows are measured in bold, the wider of the two weights the list uses.
    platform::CanvasFont font = platform::CanvasFontFrom(shown.DirFont);
    // The canvas gets the font in its own weight first, for NoteFontWeight; the bold one replaces
    // it just before the metrics are read.
    canvas_->SetFont(font);
    layout_.NoteFontWeight(*canvas_);
    font.Bold = true;
    canvas_->SetFont(font);
    layout_.SetLayoutFromMetrics(canvas_->GetTextMetrics());
    // The label takes its final width before any FormResize of this showing, since SetMinimumWidth
    // adds that width up.
    dateLabel_->setText(FormatDateLine());
    dateLabel_->adjustSize();
    rows_.Rebuild(layout_.Result());
    currentRow_ = 0;
    ShowTreemapResult();
    ResultsListChanged(*this, true);
    maximiseAsked_ = true;
    // A window that is already maximised from an earlier showing would not change state, so no
    // resize event can be counted on and the layout is run directly. Otherwise the change of state
    // brings the resize.
    if (windowState() & Qt::WindowMaximized) {
        FormResize();
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    services_.Desktop.SetCursor(platform::CursorKind::Default);
}

QString ResultsWindow::FormatDateLine() const {
    const tally::DirectoryResult& r = layout_.Result();
    const platform::RegionalSettings& regional = services_.Regional;
    const QLocale locale = QLocale::system();
    // The pattern comes from the regional settings, while names of months and days come from the
    // system locale.
    auto date = [&](double value) {
        return locale.toString(platform::DateTimeFromValue(value).date(), regional.ShortDateFormat);
    };
    if (r.Filter().CompareMode)
        return QStringLiteral("Comparing ") + date(r.Header().CompareTime) +
               QStringLiteral(" to ") + date(r.Header().ResultTime);
    return QStringLiteral("Produced ") + date(r.Header().ResultTime) + QLatin1Char(' ') +
           locale.toString(platform::DateTimeFromValue(r.Header().ResultTime).time(),
                           regional.LongTimeFormat);
}

// Brings everything that depends on the window's size up to date, in dependent order: width,
// controls, image, scroll range, columns, then the drawing. SetMinimumWidth may resize the window
// and so enter this function again; the steps after it read the size that results.
void ResultsWindow::FormResize() {
    SetMinimumWidth();
    ListGeometry geometry = layout_.Geometry();
    geometry.TopOffset = 0;
    geometry.FirstRowY = geometry.RowHeight;
    layout_.SetGeometry(geometry);
    PlaceControls();
    EnsureImageSize();
    // Without a showing there is nothing to draw, and SetScrollRange divides by the row height, so
    // it must be above zero.
    if (!owner_ || layout_.Geometry().RowHeight <= 0) return;
    // Read before SetScrollRange, which puts the bar back to 0.
    const std::int32_t top = scrollBar_->value();
    SetScrollRange();
    KeepCurrentRowInView(top);
    // The bar moved with its signals blocked, so the last position is noted by hand; otherwise
    // ScrollBar1Scroll could take the next real move for a repeat, or a repeat for a move.
    lastScrollPos_ = scrollBar_->value();
    geometry = layout_.Geometry();
    // The right edge depends on whether the scroll bar is shown, which SetScrollRange has just
    // decided.
    geometry.RightEdge = ListRightEdge();
    layout_.SetGeometry(geometry);
    layout_.LayoutColumns(*canvas_);
    PaintList(scrollBar_->value());
}

// Example with 10 rows in view and row 25 current: a top of 12 shows rows 12 to 21, so it becomes
// 25 - 10 + 1 = 16; a top of 30 comes down to 25. Signals are blocked because FormResize paints
// the list itself afterwards.
void ResultsWindow::KeepCurrentRowInView(std::int32_t top) {
    if (scrollBar_->isHidden()) return;
    const std::int32_t inView = RowsInView();
    top = std::min(top, currentRow_);
    if (currentRow_ >= top + inView) top = currentRow_ - inView + 1;
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setValue(top);  // within the range
}

// A window narrower than its panel needs grows back, and moves left when it would then
// run past the screen's right edge.
void ResultsWindow::SetMinimumWidth() {
    const int minimum = scrollBar_->width() + dateLabel_->x() + dateLabel_->width() +
                        legendLabel_->width() + closeButton_->width() + 24;
    if (width() >= minimum) return;
    resize(minimum, height());
    const QScreen* s = screen();
    const int screenWidth = s ? s->geometry().width() : minimum;
    const QRect frame = frameGeometry();
    // The move leaves 10 pixels free at the right: a frame 600 wide at x 300 on a screen 800 wide
    // goes to 800 - 600 - 10 = 190.
    if (screenWidth < frame.x() + frame.width()) move(screenWidth - frame.width() - 10, frame.y());
}

// The order matters: the Close button is placed from the panel's new width, and the legend from
// the button's new place. The scroll bar ends one pixel above the panel, and its height is kept
// from going negative in a very low window.
void ResultsWindow::PlaceControls() {
    scrollBar_->setGeometry(width() - TreemapWidth() - scrollBar_->width(), 0, scrollBar_->width(),
                            std::max(height() - bottomPanel_->height() - 1, 0));
    bottomPanel_->setGeometry(0, height() - bottomPanel_->height(), width(),
                              bottomPanel_->height());
    closeButton_->move(bottomPanel_->width() - closeButton_->width() - 8, closeButton_->y());
    legendLabel_->move(closeButton_->x() - legendLabel_->width() - 10, legendLabel_->y());
    PlaceTreemap();
}

// Every row place (header, rows, blank row, free-space row) can be scrolled to the top
// but the last page of them.
void ResultsWindow::SetScrollRange() {
    // Example: a height of 600 less a panel of 41 leaves 559, which at 20 pixels a row is 27
    // places. 50 listed directories need 50 + 3 places, so the range is 53 - 27 = 26. With 24
    // directories the range is 0 and the bar is hidden. The signals are blocked so that no list is
    // drawn from a half-finished layout.
    const QSignalBlocker quiet(scrollBar_);
    const int rows = (height() - bottomPanel_->height()) / layout_.Geometry().RowHeight;
    const std::int32_t range = tally::ListedCount(layout_.Result()) - rows + 3;
    // A hidden bar has to stand at 0, because FormPaint reads its value whether it is shown or
    // not.
    scrollBar_->setValue(0);
    if (range <= 0) {
        scrollBar_->hide();
        return;
    }
    scrollBar_->setRange(0, range);
    scrollBar_->setPageStep(std::max(rows, 1));
    scrollBar_->setSingleStep(1);
    scrollBar_->show();
}

// The last pixel column of the list, not its width, so callers that need a width add 1. In a
// window 561 wide with no treemap width, it is 543 beside the bar at 544, and 560 when the bar is
// hidden.
std::int32_t ResultsWindow::ListRightEdge() const {
    return scrollBar_->isHidden() ? width() - TreemapWidth() - 1 : scrollBar_->x() - 1;
}

void ResultsWindow::EnsureImageSize() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = QSize(std::max(width(), 1), std::max(height(), 1)) * ratio;
    if (canvas_ && image_.size() == size) return;
    platform::CanvasFont font = canvas_ ? canvas_->Font() : platform::CanvasFontFrom(this->font());
    // The canvas draws on the old image, so it must go before that image is replaced. Its font is
    // carried over because PrepareResults sets it only once per showing.
    canvas_.reset();
    image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
    canvas_ =
        std::make_unique<platform::QtCanvas>(&image_, platform::TextRuns::Immediate, &glyphWidths_);
    canvas_->SetFont(font);
}

// Draws the list from topRow on into the image. The current row's mark is left out, as paintEvent
// adds it, so moving that mark needs no new drawing of the list.
void ResultsWindow::PaintList(std::int32_t topRow) {
    if (!owner_) return;
    ListGeometry geometry = layout_.Geometry();
    geometry.PageBottom =
        frameGeometry().height();  // rows run on under the panel, which hides them
    geometry.RightEdge = ListRightEdge();
    geometry.FirstRowY = geometry.RowHeight + geometry.TopOffset;
    layout_.SetGeometry(geometry);
    platform::Canvas& c = *canvas_;
    c.SetPenColor(Qt::white);
    c.SetBrushColor(Qt::white);
    // Up to the right edge of the list, so that nothing is left over right of it when
    // there is no scroll bar.
    c.Rectangle(0, 0, geometry.RightEdge + 1, bottomPanel_->y());
    c.SetPenColor(Qt::black);
    // RowRect and RowClicked turn rows into places and back with topRow_, so it must name the row
    // that is really drawn at the top.
    topRow_ = topRow;
    layout_.DrawingPass(c, topRow);
    if (dragging_) DrawDragLine(dragLastX_);  // a repaint during a drag keeps its line
    CanvasChanged();
    ResultsListChanged(*this, false);
}

// The next paint shows the image as it is instead of drawing the list again. During a paint no
// update is asked for, since each paint would then bring on another.
void ResultsWindow::CanvasChanged() {
    imageShown_ = true;
    if (!painting_) update();
}

void ResultsWindow::InvalidateList() {
    imageShown_ = false;
    update();
}

void ResultsWindow::FormPaint() {
    if (!owner_) return;
    // The window prints once in its life, at the first paint that asks for it.
    if (!commandPrintDone_ && shown_.PrintOnce) {
        // Both flags are set before the timer fires: the first keeps another paint from queueing a
        // second print, the second keeps paintEvent from queueing a close of its own.
        commandPrintDone_ = true;
        firstPaintDone_ = true;
        // Printed from the event loop, not inside this paint.
        QTimer::singleShot(0, this, [this] {
            // The showing may have ended before the event loop gets here, hence the test.
            if (owner_) owner_->PrintResult(false);
            close();
        });
        return;
    }
    // This runs at every paint that gets this far, not just the first; FormClose shows the owner
    // again.
    owner_->HideOwner();
    // The image is already current when it was just drawn outside a paint.
    if (!imageShown_) PaintList(scrollBar_->value());
}

void ResultsWindow::ScrollBar1Scroll(int position) {
    if (position == lastScrollPos_) return;
    lastScrollPos_ = position;
    PaintList(position);
}

// Runs before the dialog has closed, while owner_ is still set, so that the owner can be shown
// again.
void ResultsWindow::FormClose() {
    CancelColumnDrag();
    services_.Desktop.SetCursor(platform::CursorKind::Default);
    if (owner_) owner_->ShowOwner();
}

void ResultsWindow::CloseButtonClick() {
    close();
}

void ResultsWindow::SaveButtonClick() {
    saveDialog_.InitialDir = results_file::InitialDialogFolder();
    // Without this the name from the last save would still stand in the dialog, which is kept for
    // the window's life.
    saveDialog_.FileName.clear();
    if (!services_.Dialogs.Answer(saveDialog_, this)) return;
    if (owner_) owner_->SaveResult(saveDialog_.FileName);
}

void ResultsWindow::PrintButtonClick() {
    if (owner_) owner_->PrintResult(true);
}

void ResultsWindow::Panel1MouseMove() {
    if (services_.Desktop.Cursor() != platform::CursorKind::Default)
        services_.Desktop.SetCursor(platform::CursorKind::Default);
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

// The list is drawn, if need be, before the painter opens on the window. imageShown_ is cleared
// afterwards, so the next paint draws afresh unless something has drawn on the image in between.
void ResultsWindow::paintEvent(QPaintEvent*) {
    painting_ = true;
    FormPaint();
    imageShown_ = false;
    painting_ = false;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
    // Drawn on the window and not the image, so the inversion is never left behind in the image
    // when the row changes.
    DrawCurrentRow(painter);
    if (closeAfterFirstPaint_ && owner_ && !firstPaintDone_) {
        firstPaintDone_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

// Mouse events that come up from the bottom panel and its labels belong to them, not to
// the list; during a column drag the window has the mouse wherever it is.
bool ResultsWindow::ForTheList(const QMouseEvent* event) const {
    return dragging_ || !childAt(event->position().toPoint());
}

void ResultsWindow::mousePressEvent(QMouseEvent* event) {
    if (!ForTheList(event)) return;
    const QPoint p = event->position().toPoint();
    FormMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    // A press that has started a divider drag does not also choose a row.
    if (!dragging_) RowClicked(event->button(), p);
}

void ResultsWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!ForTheList(event)) return;
    const QPoint p = event->position().toPoint();
    FormMouseMove(event->modifiers(), p.x(), p.y());
}

void ResultsWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!ForTheList(event)) return;
    const QPoint p = event->position().toPoint();
    FormMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void ResultsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (ForTheList(event)) FormDblClick();
}

// Adds up small turns until they make a notch of 120. Three turns of 50 give 0, 0 and then 150 /
// 120 = 1 notch, with 30 kept for the next. Turning up is positive and lowers the position;
// negative sums work alike, as the division rounds towards zero.
void ResultsWindow::wheelEvent(QWheelEvent* event) {
    if (scrollBar_->isHidden()) return;
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    scrollBar_->setValue(scrollBar_->value() - notches * QApplication::wheelScrollLines());
}

void ResultsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list, not the first button, has the focus when the window opens.
    setFocus(Qt::ActiveWindowFocusReason);
    // Time for a window manager to answer the request to maximise.
    constexpr int kMaximiseWaitMs = 300;
    QTimer::singleShot(kMaximiseWaitMs, this, [this] { FillScreenUnlessMaximised(); });
}

void ResultsWindow::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    // After the window's own focus event, which Qt sends once this returns: the row is
    // what a screen reader says last.
    QTimer::singleShot(0, this, [this] { CurrentRowChanged(*this); });
}

void ResultsWindow::FillScreenUnlessMaximised() {
    const QScreen* s = screen();
    // The window may have been closed during the wait; the request then stays open for the next
    // showing.
    if (!maximiseAsked_ || !isVisible() || !s) return;
    maximiseAsked_ = false;  // the user's own sizing afterwards stays
    const QRect area = s->availableGeometry();
    // Nine tenths of the width counts as maximised: with an area 1000 wide, a frame of 900 passes
    // and one of 561 does not. Multiplying keeps the test in whole numbers.
    if (frameGeometry().width() * 10 >= area.width() * 9) return;  // maximised already
    setGeometry(area);
}

// Keys the list leaves alone go on to QDialog, where Escape closes the window; while a divider is
// being moved by keys, ListKey takes Escape first.
void ResultsWindow::keyPressEvent(QKeyEvent* event) {
    if (!ListKey(*event)) QDialog::keyPressEvent(event);
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) Panel1MouseMove();
    // Returning true stops the key here, so a focused button does not act on it as well.
    if (event->type() == QEvent::KeyPress && ListKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog brings the Close button's close(), the title bar and Escape all here, so the cleaning up
// is done once for each of them.
void ResultsWindow::done(int result) {
    FormClose();
    QDialog::done(result);
}

}  // namespace view
