// The printer set-up is Qt's print dialog named for what it does: it sets the printer up,
// and Printer Options prints.
#include "platform/widgets/printer_setup_dialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {

TEST(PrinterSetupDialog, IsTitledAndConfirmedAsASetUpNotAPrint) {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    platform::MakeSetupDialog(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printer Setup"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    QStringList texts;
    for (QAbstractButton* button : buttons->buttons()) texts << button->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("OK"))) << texts.join(", ").toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("&Print"))) << texts.join(", ").toStdString();
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
}

}  // namespace
