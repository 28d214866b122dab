#pragma once
// Places a top-level window in the middle of its screen's available area.

class QWidget;

namespace platform {

void CentreOnScreen(QWidget* window);

}  // namespace platform
