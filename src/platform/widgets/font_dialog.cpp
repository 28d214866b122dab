/*
 * Runs Qt's font dialog in points while the stored font is in pixels: Show converts the preset to
 * points, and Accept limits the answer and converts it back. Both conversions use the primary
 * screen's resolution through Dpi.
 */
#include "platform/widgets/font_dialog.h"

#include <QFontDialog>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/help_contexts.h"
#include "platform/widgets/help_context.h"

namespace platform {

namespace {
double Dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}
double PointsOf(const QFont& font) {
    // pointSizeF is -1 for a font sized in pixels, hence the conversion: at 96 dpi, 11 pixels are
    // 8.25 points.
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / Dpi() : font.pointSizeF();
}
}  // namespace

DialogAnswer<QFont> FontDialog::Show(QWidget* parent, Desktop& desktop,
                                     MessageResponder& boxes) const {
    QFont shown = Font;
    shown.setPointSizeF(PointsOf(Font));
    QFontDialog dialog(shown, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (ShowHelpButton) AddHelpButton(dialog, desktop, boxes, HelpContext);
    if (dialog.exec() != QDialog::Accepted) return {};
    return {true, dialog.selectedFont()};
}

void FontDialog::Accept(const QFont& font) {
    double points = PointsOf(font);
    if (MinFontSize > 0) points = std::max(points, double(MinFontSize));
    // Applied after the minimum, so the maximum wins if the two conflict.
    if (MaxFontSize > 0) points = std::min(points, double(MaxFontSize));
    Font = font;
    // At 96 dpi a limit of 30 points gives 40 pixels; at least 1, since Qt refuses a pixel size of
    // 0.
    Font.setPixelSize(std::max(1, int(std::lround(points * Dpi() / 72.0))));
    // Complete in itself: a widget given this font must not fill in its parent's weight.
    Font.setResolveMask(QFont::AllPropertiesResolved);
}

FontDialog ListFontDialog() {
    FontDialog dialog;
    dialog.MinFontSize = 4;
    dialog.MaxFontSize = 30;
    dialog.ShowHelpButton = true;
    dialog.HelpContext = help::kFontDialog;
    return dialog;
}

}  // namespace platform
