#pragma once
// A read-only edit that only shows a colour (its background), named for assistive technology
// by its label and described by the colour. It shows the arrow cursor, is a stop of Tab like
// any field, and tells its owner about a double click, or Space or Enter while it has the
// focus, which open the colour dialog.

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
    void DoubleClicked();  // or Space or Enter

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform
