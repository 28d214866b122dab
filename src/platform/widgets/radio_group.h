#pragma once
// A captioned group of radio buttons with an item index, laid out in columns (filled
// column by column).

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QRadioButton;

namespace platform {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, int columns = 1,
               QWidget* parent = nullptr);

    int ItemIndex() const;  // -1 when no item is checked
    // Checks item index (-1 clears); emits no Clicked.
    void SetItemIndex(int index);
    int Count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* Button(int index) const { return buttons_[index]; }

signals:
    // The user checked an item.
    void Clicked();

private:
    std::vector<QRadioButton*> buttons_;
};

}  // namespace platform
