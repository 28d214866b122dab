/*
 * Turns each drawing call into a record that copies the colours, font and modes in force, and
 * measures text by fixed rules, without a font or device.
 */
#include "platform/drawing/recording_canvas.h"

namespace platform {

void RecordingCanvas::ClearRecord() {
    Texts.clear();
    Lines.clear();
    Rectangles.clear();
}

TextMetrics RecordingCanvas::GetTextMetrics() {
    TextMetrics m = Metrics;
    if (font_.Bold) m.AveCharWidth = BoldCharWidth;
    return m;
}

int RecordingCanvas::TextWidth(std::string_view utf8) {
    if (const auto it = Widths.find(utf8); it != Widths.end()) return it->second;
    int characters = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so "é" (C3 A9) counts as one character, 7 pixels
    // by default.
    for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return characters * (font_.Bold ? BoldCharWidth : CharWidth);
}

void RecordingCanvas::ExtTextOut(int x, int y, unsigned options, const CanvasRect& rect,
                                 std::string_view utf8) {
    Texts.push_back({x, y, align_, options, rect, std::string(utf8), font_, brush_});
}

void RecordingCanvas::MoveToEx(int x, int y) {
    x_ = x;
    y_ = y;
}

void RecordingCanvas::LineTo(int x, int y) {
    // Recorded before MoveToEx overwrites the start point, which the next line continues from.
    Lines.push_back({x_, y_, x, y, pen_, rop_});
    MoveToEx(x, y);
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
    Rectangles.push_back({left, top, right, bottom, pen_, brush_});
}

}  // namespace platform
