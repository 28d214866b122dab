// The Qt canvas on an image: end-exclusive lines and rectangles, the inverting raster
// mode, text alignment, clipping and opaque backgrounds, and text widths.
#include "platform/drawing/qt_canvas.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include "platform/widgets/system_font.h"

namespace {

class QtCanvasTest : public ::testing::Test {
protected:
    QtCanvasTest() { image.fill(Qt::white); }
    QColor At(int x, int y) {
        if (canvas.Painter().isActive())
            canvas.Painter().end();  // drawing done before reading pixels
        return image.pixelColor(x, y);
    }
    bool Dark(int x, int y) { return At(x, y).lightness() < 128; }

    QImage image{60, 40, QImage::Format_RGB32};
    platform::QtCanvas canvas{&image};
};

TEST_F(QtCanvasTest, LinesIncludeTheirStartAndExcludeTheirEnd) {
    canvas.MoveToEx(5, 2);
    canvas.LineTo(5, 10);
    canvas.MoveToEx(12, 20);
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
    canvas.SetPenColor(Qt::gray);
    for (int i = 0; i < 2; ++i) {
        canvas.MoveToEx(10, 0);
        canvas.LineTo(10, 40);
    }
    canvas.SetROP2(platform::R2_COPYPEN);
    EXPECT_EQ(At(10, 15), QColor(Qt::cyan));
    EXPECT_EQ(At(10, 35), QColor(Qt::white));
}

TEST_F(QtCanvasTest, InvertedLineDrawnOnceInvertsWhatIsUnderIt) {
    canvas.SetROP2(platform::R2_NOT);
    canvas.MoveToEx(10, 0);
    canvas.LineTo(10, 40);
    EXPECT_EQ(At(10, 5), QColor(Qt::black));
}

TEST_F(QtCanvasTest, RectangleCoversTheSpanBetweenItsCornersEndExcluded) {
    canvas.SetBrushColor(Qt::red);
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
    canvas.ExtTextOut(20, 2, platform::ETO_OPAQUE | platform::ETO_CLIPPED, {30, 2, 20, 30}, "x");
    EXPECT_EQ(At(20, 10), QColor(Qt::white));
    EXPECT_EQ(At(25, 10), QColor(Qt::white));
}

TEST_F(QtCanvasTest, TextIsRightAlignedOnItsMeasuredWidthAndClipped) {
    canvas.SetFont(platform::CanvasFontFrom(platform::SystemFont("Arial", 16, true)));
    canvas.SetBrushColor(Qt::yellow);
    canvas.SetTextAlign(platform::TA_RIGHT | platform::TA_TOP);
    const int width = canvas.TextWidth("8,888");
    ASSERT_GT(width, 20);
    canvas.ExtTextOut(50, 4, platform::ETO_OPAQUE | platform::ETO_CLIPPED, {45, 4, 58, 24},
                      "8,888");
    EXPECT_EQ(At(57, 20), QColor(Qt::yellow));  // the whole rectangle on the brush colour
    EXPECT_EQ(At(44, 12), QColor(Qt::white));   // nothing left of the clip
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
        EXPECT_NEAR(canvas.TextWidth(text), metrics.horizontalAdvance(QString::fromUtf8(text)), 1.0)
            << text;
    }
    EXPECT_GT(canvas.TextWidth("\xff\xfe broken"), canvas.TextWidth(" broken"));
    EXPECT_EQ(canvas.TextWidth(""), 0);
    EXPECT_EQ(canvas.GetTextMetrics().Height, QFontMetrics(qfont, &image).height());
}

}  // namespace
