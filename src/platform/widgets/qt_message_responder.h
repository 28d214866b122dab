#pragma once
// Message boxes on the desktop: a QMessageBox with the kind's icon and the button set of
// the call. Help (and F1) opens the box's help context and leaves the box open.

#include "platform/message_box.h"

namespace platform {

class QtMessageResponder : public MessageResponder {
public:
    MsgAnswer Answer(const MessageBoxCall& call) override;
};

}  // namespace platform
