#pragma once
// The walk's progress for tests: records every caption (a directory's as its text) and
// stops the walk when told to.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tally/tree_walk.h"

namespace testing_support {

class RecordingProgress : public tally::WalkProgress {
public:
    void SetCaption(std::string_view text) override {
        Captions.emplace_back(text);
        if (OnCaption) OnCaption(text);
    }
    void SetCaption(const tally::DirectoryCaption& caption) override { SetCaption(caption.Text()); }
    void RepaintNow() override {}
    bool CancelRequested() const override { return Cancel; }

    std::vector<std::string> Captions;
    std::function<void(std::string_view)> OnCaption;  // called for every caption
    bool Cancel = false;                              // the walk stops at its next poll
};

}  // namespace testing_support
