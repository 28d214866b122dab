#pragma once
// A read-only edit that only shows a colour (its background). It takes no focus from the
// keyboard, shows the arrow cursor, and tells its owner about double clicks and entering.

#include <QColor>
#include <QLineEdit>

namespace platform {

class ColorEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ColorEdit(const QColor& color, QWidget* parent = nullptr);

    QColor Color() const;
    void SetColor(const QColor& color);

signals:
    void DoubleClicked();
    void Entered();  // the edit received the focus

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace platform
