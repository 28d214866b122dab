// Boxes handed down: the record of those shown, which a run's exit status is made of, and
// those held back for a box of the asker's own.
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "../testing/scripted_messages.h"

namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgKind;

// Reduces the calls to their texts, in the same order, so that a list of boxes can be compared in
// one expectation.
std::vector<QString> Texts(const std::vector<platform::MessageBoxCall>& calls) {
    std::vector<QString> texts;
    for (const platform::MessageBoxCall& c : calls) texts.push_back(c.Text);
    return texts;
}

// The wrapped responder has one scripted answer, Yes, which the first box uses up; the second then
// gets Ok.
TEST(ShownMessages, EachBoxIsShownThroughTheOneWrappedAndKeptInOrder) {
    testing_support::ScriptedMessages shows;
    shows.Script({MsgAnswer::Yes});
    platform::ShownMessages shown(shows);
    EXPECT_EQ(platform::MessageDlg(shown, "Again?", MsgKind::Confirmation, MsgButtons::YesNo),
              MsgAnswer::Yes);  // the answer of the one wrapped
    // The count is 1 here, so Since(mark) leaves out "Again?" and begins with the box shown next.
    const std::size_t mark = shown.Count();
    EXPECT_EQ(platform::MessageDlg(shown, "Full", MsgKind::Error, MsgButtons::Ok), MsgAnswer::Ok);
    std::ignore = platform::MessageDlg(shown, "Note", MsgKind::Information, MsgButtons::OkHelp, 7);
    EXPECT_EQ(shows.Texts(), (std::vector<QString>{"Again?", "Full", "Note"}));
    EXPECT_EQ(shows.Calls.back().HelpContext, 7);
    // Since(first) skips that many boxes. From 0 or 1 the error "Full" is still included; from 2
    // only the information box is left, which does not count as a warning or error. Starting at
    // the count, 3, or beyond it, 9, gives an empty list.
    const struct {
        std::size_t first;
        std::vector<QString> texts;
        bool warningOrError;
    } cases[] = {
        {0, {"Again?", "Full", "Note"}, true},
        {mark, {"Full", "Note"}, true},
        {2, {"Note"}, false},
        {3, {}, false},
        {9, {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(shown.Since(c.first)), c.texts) << c.first;
        EXPECT_EQ(platform::WarningOrErrorAmong(shown.Since(c.first)), c.warningOrError) << c.first;
    }
}

// With nobody to ask, a yes/no question is answered No and a plain box Ok, while kind and text are
// kept for showing later.
TEST(HeldMessages, TheBoxesAreKeptAndAnsweredWithoutBeingShown) {
    platform::HeldMessages held;
    EXPECT_EQ(platform::MessageDlg(held, "Retry?", MsgKind::Confirmation, MsgButtons::YesNo),
              MsgAnswer::No);
    EXPECT_EQ(platform::MessageDlg(held, "Damaged", MsgKind::Warning, MsgButtons::Ok),
              MsgAnswer::Ok);
    EXPECT_EQ(Texts(held.Calls()), (std::vector<QString>{"Retry?", "Damaged"}));
    EXPECT_EQ(held.Calls()[1].Kind, MsgKind::Warning);
}

}  // namespace
