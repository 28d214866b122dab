#pragma once
// The "Graph Values" dialog: the graph's value range as two size texts, with a button that
// puts back the range the roll-up computed. Created anew for every use with the results
// window as owner.

#include <QDialog>
#include <optional>

#include "platform/services.h"
#include "tally/size_value.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace view {

// A range of the graph, as the dialog returns it.
struct GraphRange {
    tally::SizeValue Min;
    tally::SizeValue Max;
};

class GraphValuesDialog : public QDialog {
    Q_OBJECT
public:
    // originalMin, originalMax: the range the roll-up computed, for "Revert to Original".
    GraphValuesDialog(QWidget* owner, const platform::Services& services,
                      tally::SizeValue originalMin, tally::SizeValue originalMax);

    // Shows min and max and the dialog; the entered range when it closes with OK, else
    // nothing.
    std::optional<GraphRange> ExecuteRange(tally::SizeValue min, tally::SizeValue max);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OKButtonClick();
    void CancelButtonClick();
    // "Revert to Original".
    void BitBtn1Click();
    // Typed letters a to z become capitals.
    void EditKeyPress(QChar& key);
    void NameControls();
    void ShowRange(tally::SizeValue min, tally::SizeValue max);

    QLabel* titleLabel_;
    QLabel* minimumLabel_;
    QLabel* maximumLabel_;
    QLineEdit* minimumEdit_;
    QLineEdit* maximumEdit_;
    QPushButton* revertButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;

    const platform::Services services_;
    tally::SizeValue originalMin_;
    tally::SizeValue originalMax_;
    // The range accepted by OK.
    tally::SizeValue enteredMin_;
    tally::SizeValue enteredMax_;
};

}  // namespace view
