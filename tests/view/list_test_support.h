#pragma once
// A list layout drawing on a recording canvas: every character 7 pixels wide (8 in bold),
// rows 16 pixels high with the text at their top, the screen's layout fields, Bytes.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/drawing/recording_canvas.h"
#include "result_fixture.h"
#include "test_regional.h"
#include "view/list_layout.h"

namespace view_test {

class ListTest : public ::testing::Test {
protected:
    ListTest() {
        canvas.SetFont({"Test", 13, false, false, false});
        layout.NoteFontWeight(canvas);
        layout.SetLayoutFromMetrics(canvas.GetTextMetrics());
        layout.SetUnits(view::UnitsFromGroups(0, 0, regional.Separators()));
    }

    // Lays out and draws the list as the window does: header at the top.
    void Draw(std::int32_t rightEdge, std::int32_t pageBottom, std::int32_t topRow = 0) {
        LayOut(rightEdge);
        DrawLaidOut(pageBottom, topRow);
    }
    void LayOut(std::int32_t rightEdge) {
        {
            view::ListGeometry g = layout.Geometry();
            g.RightEdge = rightEdge;
            g.TopOffset = 0;
            g.FirstRowY = g.RowHeight;
            layout.SetGeometry(g);
        }
        layout.SetRange(result.Header().GraphMin, result.Header().GraphMax);
        layout.LayoutColumns(canvas);
    }
    void DrawLaidOut(std::int32_t pageBottom, std::int32_t topRow = 0) {
        {
            view::ListGeometry g = layout.Geometry();
            g.PageBottom = pageBottom;
            layout.SetGeometry(g);
        }
        canvas.ClearRecord();
        layout.DrawingPass(canvas, topRow);
    }

    const platform::RecordedText* FindText(const std::string& text) const {
        for (const auto& t : canvas.Texts)
            if (t.Text == text) return &t;
        return nullptr;
    }
    std::vector<std::string> TextsAt(std::int32_t y) const {
        std::vector<std::string> out;
        for (const auto& t : canvas.Texts)
            if (t.Y == y) out.push_back(t.Text);
        return out;
    }

    TestRegional regional{",", "."};
    tally::DirectoryResult result;
    platform::RecordingCanvas canvas;
    view::ListLayout layout{result};
};

}  // namespace view_test
