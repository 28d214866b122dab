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

#include "platform/clock.h"
#include "platform/help_contexts.h"
#include "platform/regional.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/glyph_icon.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/system_font.h"
#include "results_file/dialog_folder.h"
#include "tally/roll_up.h"

view::ResultsWindow* QuillmereViewForm = nullptr;

namespace view {

namespace {

constexpr int kScrollBarWidth = 17;
constexpr int kPanelHeight = 41;

// Mouse events that come up from the bottom panel and its labels belong to them, not to
// the list; during a column drag the window has the mouse wherever it is.
bool ForTheList(const ResultsWindow& form, const QMouseEvent* event) {
    return form.Dragging || !form.childAt(event->position().toPoint());
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint,
                        const QIcon& glyph, int left) {
    auto* button = new QPushButton(glyph, caption, parent);
    button->setGeometry(left, 8, 75, 25);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

ResultsWindow::ResultsWindow(const tally::DirectoryResult& result, QWidget* parent)
    : QDialog(parent), Layout(result) {
    QuillmereViewForm = this;
    BuildControls();
    FormCreate();
}

ResultsWindow::~ResultsWindow() {
    Layout.Geometry.ListCanvas = nullptr;
    if (QuillmereViewForm == this) QuillmereViewForm = nullptr;
}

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
    resize(561, 273);
    setMouseTracking(true);
    platform::SetHelpContext(this, platform::help::kResultsWindow);
    platform::InstallHelpKey(this);

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setGeometry(544, 0, kScrollBarWidth, 225);
    connect(ScrollBar1, &QScrollBar::valueChanged, this,
            [this](int position) { ScrollBar1Scroll(position); });

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 232, 561, kPanelHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setPalette(QApplication::palette());
    Panel1->setAutoFillBackground(true);
    TimeLabel = new QLabel(QStringLiteral("TimeLabel"), Panel1);
    TimeLabel->move(180, 16);
    TimeLabel->adjustSize();
    AstLabel = new QLabel(QStringLiteral("* - Including Subdirs"), Panel1);
    AstLabel->move(344, 16);
    AstLabel->adjustSize();
    SaveButton =
        MakeButton(Panel1, QStringLiteral("&Save"),
                   QStringLiteral("Saves the details shown for later opening or comparison"),
                   platform::GlyphIcon("document-save", QStyle::SP_DialogSaveButton), 8);
    PrintButton =
        MakeButton(Panel1, QStringLiteral("&Print"), QStringLiteral("Prints the details shown"),
                   platform::GlyphIcon("document-print", QStyle::SP_FileIcon), 96);
    CloseButton = MakeButton(
        Panel1, QStringLiteral("&Close"), QStringLiteral("Returns to the previous screen"),
        platform::GlyphIcon("window-close", QStyle::SP_DialogCloseButton), 480);
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseButtonClick(); });
    for (QWidget* w : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(TimeLabel),
                       static_cast<QWidget*>(SaveButton), static_cast<QWidget*>(PrintButton),
                       static_cast<QWidget*>(CloseButton)}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    SaveDialog1.Title = QStringLiteral("Save Quillmere File");
    SaveDialog1.Filter = QStringLiteral("Quillmere Files (*.QMF)|*.QMF");
    SaveDialog1.DefaultExt = QStringLiteral("QMF");
    SaveDialog1.Options = platform::kOverwritePrompt | platform::kHideReadOnly |
                          platform::kShowHelp | platform::kPathMustExist;
    SaveDialog1.HelpContext = platform::help::kSaveDialog;
    EnsureImageSize();
}

void ResultsWindow::FormCreate() {
    CommandPrintDone = false;
}

void ResultsWindow::DisplayResults(ShowResultsContext& context) {
    PrepareResults(context);
    exec();
    context_ = nullptr;
}

void ResultsWindow::PrepareResults(ShowResultsContext& c) {
    context_ = &c;
    firstPaintDone_ = false;
    Layout.Geometry.ListCanvas = canvas_.get();
    Layout.Geometry.Printing = false;
    Layout.RangeMax = c.Result.Header.GraphMax;
    Layout.RangeMin = c.Result.Header.GraphMin;
    Layout.DirBarColor = Layout.PrintDirBarColor = c.DirColor;
    Layout.SubDirBarColor = Layout.PrintSubDirBarColor = c.SubDirColor;
    Layout.Units = c.Units;
    // The rows are measured in bold, the wider of the two weights the list uses.
    platform::CanvasFont font = platform::CanvasFontFrom(c.DirFont);
    canvas_->SetFont(font);
    Layout.NoteFontWeight(*canvas_);
    font.Bold = true;
    canvas_->SetFont(font);
    Layout.SetLayoutFromMetrics(canvas_->GetTextMetrics());
    TimeLabel->setText(DateLine());
    TimeLabel->adjustSize();
    if (windowState() & Qt::WindowMaximized) {
        FormResize();
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    platform::SetScreenCursor(platform::CursorKind::Default);
}

QString ResultsWindow::DateLine() const {
    const tally::DirectoryResult& r = Layout.Result;
    const platform::RegionalSettings& regional = platform::Regional();
    const QLocale locale = QLocale::system();
    auto date = [&](double value) {
        return locale.toString(platform::DateTimeFromValue(value).date(), regional.ShortDateFormat);
    };
    if (r.Filter.CompareMode)
        return QStringLiteral("Comparing ") + date(r.Header.CompareTime) + QStringLiteral(" to ") +
               date(r.Header.ResultTime);
    return QStringLiteral("Produced ") + date(r.Header.ResultTime) + QLatin1Char(' ') +
           locale.toString(platform::DateTimeFromValue(r.Header.ResultTime).time(),
                           regional.LongTimeFormat);
}

void ResultsWindow::FormResize() {
    SetMinimumWidth();
    Layout.Geometry.TopOffset = 0;
    Layout.Geometry.FirstRowY = Layout.Geometry.RowHeight;
    PlaceControls();
    EnsureImageSize();
    if (!context_ || Layout.Geometry.RowHeight <= 0) return;
    SetScrollRange();
    LastScrollPos = 0;
    Layout.Geometry.RightEdge = ListRightEdge();
    Layout.LayoutColumns();
    PaintList(ScrollBar1->value());
}

// A window narrower than its panel needs grows back, and moves left when it would then
// run past the screen's right edge.
void ResultsWindow::SetMinimumWidth() {
    const int minimum = ScrollBar1->width() + TimeLabel->x() + TimeLabel->width() +
                        AstLabel->width() + CloseButton->width() + 24;
    if (width() >= minimum) return;
    resize(minimum, height());
    const QScreen* s = screen();
    const int screenWidth = s ? s->geometry().width() : minimum;
    const QRect frame = frameGeometry();
    if (screenWidth < frame.x() + frame.width()) move(screenWidth - frame.width() - 10, frame.y());
}

void ResultsWindow::PlaceControls() {
    ScrollBar1->setGeometry(width() - ScrollBar1->width(), 0, ScrollBar1->width(),
                            std::max(height() - Panel1->height() - 1, 0));
    Panel1->setGeometry(0, height() - Panel1->height(), width(), Panel1->height());
    CloseButton->move(Panel1->width() - CloseButton->width() - 8, CloseButton->y());
    AstLabel->move(CloseButton->x() - AstLabel->width() - 10, AstLabel->y());
}

// Every row place (header, rows, blank row, free-space row) can be scrolled to the top
// but the last page of them.
void ResultsWindow::SetScrollRange() {
    const QSignalBlocker quiet(ScrollBar1);
    const int rows = (height() - Panel1->height()) / Layout.Geometry.RowHeight;
    const std::int32_t range = tally::ListedCount(Layout.Result) - rows + 3;
    ScrollBar1->setValue(0);
    if (range <= 0) {
        ScrollBar1->hide();
        return;
    }
    ScrollBar1->setRange(0, range);
    ScrollBar1->setPageStep(std::max(rows, 1));
    ScrollBar1->setSingleStep(1);
    ScrollBar1->show();
}

std::int32_t ResultsWindow::ListRightEdge() const {
    return ScrollBar1->isHidden() ? width() - 1 : ScrollBar1->x() - 1;
}

void ResultsWindow::EnsureImageSize() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = QSize(std::max(width(), 1), std::max(height(), 1)) * ratio;
    if (canvas_ && image_.size() == size) return;
    platform::CanvasFont font = canvas_ ? canvas_->Font() : platform::CanvasFontFrom(this->font());
    const bool listOnWindow = !canvas_ || Layout.Geometry.ListCanvas == canvas_.get();
    canvas_.reset();
    image_ = QImage(size, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
    canvas_ = std::make_unique<platform::QtCanvas>(&image_);
    canvas_->SetFont(font);
    if (listOnWindow) Layout.Geometry.ListCanvas = canvas_.get();
}

void ResultsWindow::PaintList(std::int32_t topRow) {
    // While a print runs the layout fields describe the paper.
    if (!context_ || Layout.Geometry.Printing) return;
    Layout.Geometry.PageBottom =
        frameGeometry().height();  // rows run on under the panel, which hides them
    Layout.Geometry.RightEdge = ListRightEdge();
    Layout.Geometry.FirstRowY = Layout.Geometry.RowHeight + Layout.Geometry.TopOffset;
    platform::Canvas& c = *canvas_;
    c.SetPenColor(Qt::white);
    c.SetBrushColor(Qt::white);
    // Up to the right edge of the list, so that nothing is left over right of it when
    // there is no scroll bar.
    c.Rectangle(0, 0, Layout.Geometry.RightEdge + 1, Panel1->y());
    c.SetPenColor(Qt::black);
    Layout.DrawingPass(topRow);
    if (Dragging) DrawDragLine(DragLastX);  // a repaint during a drag keeps its line
    CanvasChanged();
}

void ResultsWindow::CanvasChanged() {
    imageShown_ = true;
    if (!painting_) update();
}

void ResultsWindow::InvalidateList() {
    imageShown_ = false;
    update();
}

void ResultsWindow::FormPaint() {
    if (!context_) return;
    if (!CommandPrintDone && context_->CmdPrint) {
        CommandPrintDone = true;
        firstPaintDone_ = true;
        QString path = QString::fromUtf8(Layout.Result.Header.ResultPath);
        if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
        context_->PrintTitle = QStringLiteral("Quillmere - ") + path;
        // Printed from the event loop, not inside this paint.
        QTimer::singleShot(0, this, [this] {
            if (PrintReport) PrintReport(false);
            close();
        });
        return;
    }
    if (Layout.Geometry.Printing) return;
    if (context_->HideMainWindow) context_->HideMainWindow();
    // The image is already current when it was just drawn outside a paint.
    if (!imageShown_) PaintList(ScrollBar1->value());
}

void ResultsWindow::ScrollBar1Scroll(int position) {
    if (position == LastScrollPos) return;
    LastScrollPos = position;
    PaintList(position);
}

void ResultsWindow::FormClose() {
    CancelColumnDrag();
    platform::SetScreenCursor(platform::CursorKind::Default);
    if (context_ && context_->ShowMainWindow) context_->ShowMainWindow();
}

void ResultsWindow::CloseButtonClick() {
    close();
}

void ResultsWindow::SaveButtonClick() {
    SaveDialog1.InitialDir = results_file::InitialDialogFolder();
    SaveDialog1.FileName.clear();
    if (!SaveDialog1.Execute(this)) return;
    if (context_ && context_->WriteResults) context_->WriteResults(SaveDialog1.FileName);
}

void ResultsWindow::PrintButtonClick() {
    if (PrintReport) PrintReport(true);
}

void ResultsWindow::Panel1MouseMove() {
    if (platform::ScreenCursor() != platform::CursorKind::Default)
        platform::SetScreenCursor(platform::CursorKind::Default);
}

void ResultsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FormResize();
}

void ResultsWindow::paintEvent(QPaintEvent*) {
    painting_ = true;
    FormPaint();
    imageShown_ = false;
    painting_ = false;
    QPainter(this).drawImage(0, 0, image_);
    if (CloseAfterFirstPaint && context_ && !firstPaintDone_) {
        firstPaintDone_ = true;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void ResultsWindow::mousePressEvent(QMouseEvent* event) {
    if (!ForTheList(*this, event)) return;
    const QPoint p = event->position().toPoint();
    FormMouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void ResultsWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!ForTheList(*this, event)) return;
    const QPoint p = event->position().toPoint();
    FormMouseMove(event->modifiers(), p.x(), p.y());
}

void ResultsWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!ForTheList(*this, event)) return;
    const QPoint p = event->position().toPoint();
    FormMouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void ResultsWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (ForTheList(*this, event)) FormDblClick();
}

void ResultsWindow::wheelEvent(QWheelEvent* event) {
    if (ScrollBar1->isHidden()) return;
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    ScrollBar1->setValue(ScrollBar1->value() - notches * QApplication::wheelScrollLines());
}

void ResultsWindow::keyPressEvent(QKeyEvent* event) {
    QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
    switch (event->key()) {
        case Qt::Key_PageUp:
            action = QAbstractSlider::SliderPageStepSub;
            break;
        case Qt::Key_PageDown:
            action = QAbstractSlider::SliderPageStepAdd;
            break;
        case Qt::Key_Up:
            action = QAbstractSlider::SliderSingleStepSub;
            break;
        case Qt::Key_Down:
            action = QAbstractSlider::SliderSingleStepAdd;
            break;
        case Qt::Key_Home:
            action = QAbstractSlider::SliderToMinimum;
            break;
        case Qt::Key_End:
            action = QAbstractSlider::SliderToMaximum;
            break;
        default:
            QDialog::keyPressEvent(event);
            return;
    }
    if (!ScrollBar1->isHidden()) ScrollBar1->triggerAction(action);
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) Panel1MouseMove();
    return QDialog::eventFilter(watched, event);
}

void ResultsWindow::done(int result) {
    FormClose();
    QDialog::done(result);
}

}  // namespace view
