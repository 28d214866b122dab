#pragma once
// The "Graph Values" dialog: the graph's value range as two size texts, with a button that
// puts back the range the roll-up computed. Created anew for every use with the results
// window as owner.

#include <QDialog>

#include "tally/size_value.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TGraphOptForm : public QDialog {
    Q_OBJECT
public:
    // originalMin, originalMax: the range the roll-up computed, for "Revert to Original".
    TGraphOptForm(QWidget* owner, tally::SizeValue originalMin, tally::SizeValue originalMax);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* MinEdit;
    QLineEdit* MaxEdit;
    QPushButton* BitBtn1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // The range accepted by OK.
    tally::SizeValue EnteredMin;
    tally::SizeValue EnteredMax;

    // Shows min and max and the dialog; true, and both replaced by the entered range, when
    // it closes with OK; false, both unchanged, otherwise.
    bool ExecuteRange(tally::SizeValue& min, tally::SizeValue& max);

    void OKButtonClick();
    void CancelButtonClick();
    void BitBtn1Click();
    // Typed letters a to z become capitals.
    void EditKeyPress(QChar& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRange(tally::SizeValue min, tally::SizeValue max);

    tally::SizeValue originalMin_;
    tally::SizeValue originalMax_;
};
