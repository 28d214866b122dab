#pragma once
// Test responder for message boxes: records every box and answers from a script.

#include <deque>
#include <vector>

#include "platform/message_box.h"

namespace testing_support {

class ScriptedMessages : public platform::MessageResponder {
public:
    // Answers every box handed to it (see testing_support::TestServices).
    ScriptedMessages() = default;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Answers given in order; when the script runs out: OK, or No for a question.
    void Script(std::initializer_list<platform::MsgAnswer> answers) {
        answers_.insert(answers_.end(), answers);
    }
    void Script(const std::vector<platform::MsgAnswer>& answers) {
        answers_.insert(answers_.end(), answers.begin(), answers.end());
    }
    platform::MsgAnswer Answer(const platform::MessageBoxCall& call) override {
        Calls.push_back(call);
        if (!answers_.empty()) {
            const auto a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return call.Buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No
                                                           : platform::MsgAnswer::Ok;
    }
    std::vector<QString> Texts() const {
        std::vector<QString> t;
        for (const auto& c : Calls) t.push_back(c.Text);
        return t;
    }

    std::vector<platform::MessageBoxCall> Calls;

private:
    std::deque<platform::MsgAnswer> answers_;
};

}  // namespace testing_support
