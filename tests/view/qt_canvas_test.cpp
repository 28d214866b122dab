// The Qt canvas on an image: end-exclusive lines and rectangles, the inverting raster
// mode, text alignment, clipping and opaque backgrounds, and text widths; text drawn as
// Qt's text layout draws it, and text held back for a printer drawn as it would be at once.
#include "platform/drawing/qt_canvas.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <functional>

#include "platform/widgets/system_font.h"

namespace {

// A fixture for tests that draw on a small white image and then read single pixels back.
class QtCanvasTest : public ::testing::Test {
protected:
    QtCanvasTest() { image.fill(Qt::white); }
    // The first read ends the painter, so a test does all its drawing before its first At or Dark.
    // The isActive check lets later reads pass without ending it again.
    QColor At(int x, int y) {
        if (canvas.Painter().isActive())
            canvas.Painter().end();  // drawing done before reading pixels
        return image.pixelColor(x, y);
    }
    bool Dark(int x, int y) { return At(x, y).lightness() < 128; }

    // Declared before the canvas, which takes its address: members are built in order and
    // destroyed in reverse, so the image outlives the canvas.
    QImage image{60, 40, QImage::Format_RGB32};
    platform::QtCanvas canvas{&image};
};

TEST_F(QtCanvasTest, LinesIncludeTheirStartAndExcludeTheirEnd) {
    // Down the column at x 5 from y 2 to 10, which paints 2 to 9.
    canvas.MoveToEx(5, 2);
    canvas.LineTo(5, 10);
    canvas.MoveToEx(12, 20);
    // Drawn right to left, so the pixel left out is x 2, the smaller one: the end is where the
    // line is heading, not the larger coordinate.
    canvas.LineTo(2, 20);
    EXPECT_TRUE(Dark(5, 2));
    EXPECT_TRUE(Dark(5, 9));
    EXPECT_FALSE(Dark(5, 10));
    EXPECT_TRUE(Dark(12, 20));
    EXPECT_TRUE(Dark(3, 20));
    EXPECT_FALSE(Dark(2, 20));
}

TEST_F(QtCanvasTest, InvertedLineDrawnTwiceRestoresTheImage) {
    canvas.SetBrushColor(Qt::cyan);
    canvas.Rectangle(0, 0, 30, 30);
    canvas.SetROP2(platform::R2_NOT);
    // With R2_NOT the pen colour must not matter; a line drawn in the ordinary way would leave
    // grey at both points read below.
    canvas.SetPenColor(Qt::gray);
    for (int i = 0; i < 2; ++i) {
        canvas.MoveToEx(10, 0);
        // The line runs past the rectangle's lower edge at y 30, so it inverts cyan at y 15 and
        // plain white at y 35.
        canvas.LineTo(10, 40);
    }
    canvas.SetROP2(platform::R2_COPYPEN);
    EXPECT_EQ(At(10, 15), QColor(Qt::cyan));
    EXPECT_EQ(At(10, 35), QColor(Qt::white));
}

// A line that was never drawn would also pass the test above, so one pass alone must show a
// change.
TEST_F(QtCanvasTest, InvertedLineDrawnOnceInvertsWhatIsUnderIt) {
    canvas.SetROP2(platform::R2_NOT);
    canvas.MoveToEx(10, 0);
    canvas.LineTo(10, 40);
    EXPECT_EQ(At(10, 5), QColor(Qt::black));
}

TEST_F(QtCanvasTest, RectangleCoversTheSpanBetweenItsCornersEndExcluded) {
    canvas.SetBrushColor(Qt::red);
    // Covers x 25 to 29 and y 2 to 7: the outline takes the black pen and the inside the red
    // brush.
    canvas.Rectangle(30, 2, 25, 8);  // corners in either order
    EXPECT_EQ(At(25, 2), QColor(Qt::black));
    EXPECT_EQ(At(29, 7), QColor(Qt::black));
    EXPECT_EQ(At(27, 5), QColor(Qt::red));
    EXPECT_EQ(At(30, 5), QColor(Qt::white));
    EXPECT_EQ(At(27, 8), QColor(Qt::white));
}

TEST_F(QtCanvasTest, EmptyRectangleDrawsNothing) {
    canvas.SetBrushColor(Qt::red);
    canvas.Rectangle(20, 2, 20, 30);
    // Left 30 and right 20 make this rectangle empty; its edges are not swapped as Rectangle's
    // corners are, so x 25 between them stays white and the text is clipped away.
    canvas.ExtTextOut(20, 2, platform::ETO_OPAQUE | platform::ETO_CLIPPED, {30, 2, 20, 30}, "x");
    EXPECT_EQ(At(20, 10), QColor(Qt::white));
    EXPECT_EQ(At(25, 10), QColor(Qt::white));
}

TEST_F(QtCanvasTest, TextIsRightAlignedOnItsMeasuredWidthAndClipped) {
    canvas.SetFont(platform::CanvasFontFrom(platform::SystemFont("Arial", 16, true)));
    canvas.SetBrushColor(Qt::yellow);
    canvas.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    const int width = canvas.TextWidth("8,888");
    // Wider than 20, the text ending at x 50 starts left of 30, so the clip at 45 really cuts it.
    ASSERT_GT(width, 20);
    canvas.ExtTextOut(50, 4, platform::ETO_OPAQUE | platform::ETO_CLIPPED, {45, 4, 58, 24},
                      "8,888");
    EXPECT_EQ(At(57, 20), QColor(Qt::yellow));  // the whole rectangle on the brush colour
    EXPECT_EQ(At(44, 12), QColor(Qt::white));   // nothing left of the clip
    // Finds the rightmost dark column. It must lie from 47 to 49, because the last digit may leave
    // a little blank before its right edge at 50.
    int inkRight = -1;
    for (int x = 45; x < 58; ++x)
        for (int y = 4; y < 24; ++y)
            if (Dark(x, y)) inkRight = std::max(inkRight, x);
    EXPECT_GE(inkRight, 47);
    EXPECT_LT(inkRight, 50);
}

TEST_F(QtCanvasTest, TextWidthOfAnyTextMatchesTheFont) {
    const platform::CanvasFont font =
        platform::CanvasFontFrom(platform::SystemFont("Arial", 13, false));
    canvas.SetFont(font);
    QFont qfont = platform::QFontFrom(font);
    const QFontMetricsF metrics(qfont, &image);
    for (const char* text : {"Free Space", "1,234,567.89K", "Ünïcode näme", "日本語"}) {
        // The font's advance is fractional, hence the tolerance of one pixel.
        EXPECT_NEAR(canvas.TextWidth(text), metrics.horizontalAdvance(QString::fromUtf8(text)), 1.0)
            << text;
    }
    // Bytes that are not valid UTF-8 must still take up width rather than be dropped.
    EXPECT_GT(canvas.TextWidth("\xff\xfe broken"), canvas.TextWidth(" broken"));
    EXPECT_EQ(canvas.TextWidth(""), 0);
    EXPECT_EQ(canvas.GetTextMetrics().Height, QFontMetrics(qfont, &image).height());
}

TEST(QtCanvasText, IsDrawnWhereQtsTextLayoutDrawsIt) {
    // Printable ASCII goes out as a run of glyphs placed by the canvas's own advances,
    // the rest through Qt's text layout; either must match QPainter::drawText.
    for (const auto& [bold, ratio] :
         {std::pair{false, 1}, std::pair{true, 1}, std::pair{false, 2}}) {
        const platform::CanvasFont font =
            platform::CanvasFontFrom(platform::SystemFont("Arial", 15, bold));
        QImage drawn(400 * ratio, 200 * ratio, QImage::Format_RGB32);
        // At ratio 2 the image has 800 by 400 pixels but still measures 400 by 200 in drawing
        // coordinates, so the same positions serve every case. The copy made next carries the
        // ratio along.
        drawn.setDevicePixelRatio(ratio);
        QImage expected = drawn;
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        {
            // The canvas and the painter end with this block, so both images are complete when
            // compared.
            platform::QtCanvas canvas(&drawn);
            canvas.SetFont(font);
            QPainter painter(&expected);
            painter.setFont(platform::QFontFrom(font));
            const QFontMetrics metrics(platform::QFontFrom(font), &expected);
            int y = 0;
            for (const char* text : {"dir0001234", "1,234,567.89K", "Free Space",
                                     "(a|b) ~{x}@#$%^&*", "Ünïcode näme", "tab\tand ctrl\x01"}) {
                canvas.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
                canvas.ExtTextOut(3, y, platform::ETO_OPAQUE, {0, y, 300, y + 20}, text);
                // drawText takes the baseline where the canvas takes the top, so the ascent is
                // added.
                painter.drawText(QPoint(3, y + metrics.ascent()), QString::fromUtf8(text));
                canvas.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
                // This background starts at x 300, where the first text's ends, so it wipes out
                // none of it.
                canvas.ExtTextOut(397, y, platform::ETO_OPAQUE, {300, y, 400, y + 20}, "7,474,564");
                painter.drawText(QPoint(397 - canvas.TextWidth("7,474,564"), y + metrics.ascent()),
                                 QStringLiteral("7,474,564"));
                y += 30;
            }
        }
        EXPECT_EQ(drawn, expected) << (bold ? "bold" : "normal") << " at " << ratio << "x";
    }
}

// Text held back until something of another colour covers it, or the font changes, or
// the canvas ends, must leave the image drawn at once.
TEST(QtCanvasText, HeldBackLeavesTheImageOfTextDrawnAtOnce) {
    using Drawing = std::function<void(platform::Canvas&)>;
    // Draws an opaque cell 200 wide and 20 high, with its text clipped to it.
    auto cell = [](platform::Canvas& c, int x, int y, const char* text) {
        c.ExtTextOut(x, y, platform::ETO_OPAQUE | platform::ETO_CLIPPED, {x, y, x + 200, y + 20},
                     text);
    };
    const platform::CanvasFont normal =
        platform::CanvasFontFrom(platform::SystemFont("Arial", 15, false));
    const std::pair<const char*, Drawing> cases[] = {
        {"a fill over held text",
         [&](platform::Canvas& c) {
             cell(c, 5, 5, "covered in part");
             c.SetBrushColor(Qt::red);
             c.Rectangle(30, 0, 60, 40);
         }},
        {"a black line over held text, then a fill beside it",
         [&](platform::Canvas& c) {
             cell(c, 5, 5, "crossed out");
             c.MoveToEx(0, 14);
             c.LineTo(150, 14);
             c.SetBrushColor(Qt::cyan);
             // Starts at x 205, exactly where the cell ends, so it touches the held text without
             // covering it.
             c.Rectangle(205, 5, 300, 25);
         }},
        {"an inverting line over held text",
         [&](platform::Canvas& c) {
             cell(c, 5, 5, "inverted");
             // Inverting depends on the pixels already there, so held text has to reach the image
             // before this line does.
             c.SetROP2(platform::R2_NOT);
             c.MoveToEx(20, 0);
             c.LineTo(20, 40);
             c.SetROP2(platform::R2_COPYPEN);
         }},
        {"rows of cells, the next row's cells over nothing held",
         [&](platform::Canvas& c) {
             for (int row = 0; row < 4; ++row) {
                 c.SetBrushColor(row % 2 ? Qt::yellow : Qt::white);
                 // Rows are 20 apart, the height of a cell, so backgrounds of alternating colours
                 // meet without overlapping.
                 cell(c, 5, row * 20, "name");
                 cell(c, 205, row * 20, "12,345");
                 // Reaches x 1350, past the image's right edge at 1300.
                 cell(c, 1150, row * 20, "far right");
             }
         }},
        {"a font change, then a clipped text over held text",
         [&](platform::Canvas& c) {
             cell(c, 5, 5, "normal");
             platform::CanvasFont bold = normal;
             bold.Bold = true;
             c.SetFont(bold);
             cell(c, 60, 5, "bold");
             c.SetBrushColor(Qt::green);
             // Spans x 20 to 70, over the normal text and the start of the bold cell at 60.
             c.ExtTextOut(20, 8, platform::ETO_OPAQUE | platform::ETO_CLIPPED, {20, 8, 70, 20},
                          "clipped over both");
         }},
    };
    for (const auto& [what, draw] : cases) {
        QImage held(1300, 100, QImage::Format_RGB32), atOnce = held;
        for (const auto& [image, runs] : {std::pair{&held, platform::TextRuns::Gathered},
                                          std::pair{&atOnce, platform::TextRuns::Immediate}}) {
            image->fill(Qt::white);
            // Ends with each pass of the loop, so text still held is drawn before the images are
            // compared.
            platform::QtCanvas canvas(image, runs);
            canvas.SetFont(normal);
            draw(canvas);
        }
        EXPECT_EQ(held, atOnce) << what;
    }
}

}  // namespace
