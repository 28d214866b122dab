#pragma once
// A tooltip that shows its text as it is. Qt takes a tooltip that looks like HTML for HTML,
// and a path or a pattern may look like it ("<b>x", "a&amp;b").

#include <QString>
#include <QWidget>

namespace platform {

// Gives widget text as its tooltip, and as its description to assistive technology.
void SetPlainToolTip(QWidget& widget, const QString& text);

}  // namespace platform
