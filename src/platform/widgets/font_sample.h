#pragma once
// A label that shows a font by its own text ("Directory Font") written in it.

class QFont;
class QLabel;

namespace platform {

// Writes label's text in font, made smaller where the font is too large for the label's
// box, so that the sample is never cut; the font's name and size are its description for
// assistive technology.
void ShowFontSample(QLabel& label, const QFont& font);

}  // namespace platform
