#pragma once
// A results window's owner for tests: records what the window asks of it.

#include <QString>
#include <QStringList>
#include <vector>

#include "view/results_window_owner.h"

namespace testing_support {

class RecordingOwner : public view::ResultsWindowOwner {
public:
    void HideOwner() override { ++Hidden; }
    void ShowOwner() override { ++Shown; }
    void SaveResult(const QString& fileName) override { Saved << fileName; }
    void PrintResult(bool askOptions) override { Prints.push_back(askOptions); }

    int Hidden = 0;
    int Shown = 0;
    QStringList Saved;
    std::vector<bool> Prints;  // askOptions of each print asked for
};

}  // namespace testing_support
