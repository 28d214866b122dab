#pragma once
// Message boxes on the desktop: a QMessageBox with the kind's icon and the button set of
// the call. Help (and F1) opens the box's help context and leaves the box open.

#include "platform/message_box.h"

namespace platform {

class Desktop;

class QtMessageResponder : public MessageResponder {
public:
    // desktop: where Help opens the help; it outlives the responder.
    explicit QtMessageResponder(Desktop& desktop) : desktop_(desktop) {}
    MsgAnswer Answer(const MessageBoxCall& call) override;

private:
    Desktop& desktop_;
};

}  // namespace platform
