#include "platform/widgets/qt_message_responder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "platform/help.h"
#include "platform/name_text.h"
#include "platform/shown_bytes.h"

namespace platform {

namespace {
QMessageBox::Icon IconOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning:
            return QMessageBox::Warning;
        case MsgKind::Error:
            return QMessageBox::Critical;
        case MsgKind::Information:
            return QMessageBox::Information;
        case MsgKind::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The box shows line breaks; trailing ones only add empty space. Each line is escaped as a
// message for a terminal is (its names' bytes are in it as NameText holds them), so that no
// path in it reads as another.
QString DisplayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = QString::fromStdString(EscapedMessage(NameBytes(line)));
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

MsgAnswer QtMessageResponder::Answer(const MessageBoxCall& call) {
    QMessageBox box(IconOf(call.Kind), KindName(call.Kind), DisplayText(call.Text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = nullptr;
    QPushButton* help = nullptr;
    if (call.Buttons == MsgButtons::YesNo) {
        yes = box.addButton(QMessageBox::Yes);
        box.setEscapeButton(box.addButton(QMessageBox::No));
        box.setDefaultButton(yes);
    } else {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        box.setEscapeButton(box.defaultButton());
        if (call.Buttons == MsgButtons::OkHelp) help = box.addButton(QMessageBox::Help);
    }
    QShortcut f1(QKeySequence::HelpContents, &box);
    QObject::connect(&f1, &QShortcut::activated, [this, &call] {
        if (call.HelpContext != 0) ShowHelp(desktop_, *this, call.HelpContext);
    });
    // Help shows the help over the box, which stays open: the button is cut off from the
    // box's own handler, which would close it.
    if (help) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QAbstractButton::clicked,
                         [this, &call] { ShowHelp(desktop_, *this, call.HelpContext); });
    }
    box.exec();
    if (call.Buttons == MsgButtons::YesNo)
        return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
    return MsgAnswer::Ok;
}

}  // namespace platform
