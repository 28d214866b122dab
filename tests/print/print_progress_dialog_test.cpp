// The progress of a long print offscreen: nothing for a short print, then "Printing page N
// of M" with a Cancel that stops the print, as Escape and closing the dialog do.
#include "print/forms/print_progress_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <chrono>

namespace {

using std::chrono::milliseconds;

TEST(PrintProgressDialog, ShowsPagesAfterAMomentAndEachWayOfCancellingStopsThePrint) {
    enum class Way { Button, Escape, Close };
    for (const Way way : {Way::Button, Way::Escape, Way::Close}) {
        std::chrono::steady_clock::time_point now{};
        QWidget window;
        print::PrintProgressDialog progress(&window, [&now] { return now; });
        EXPECT_FALSE(progress.NextPage(1, 5));
        now += print::PrintProgressDialog::kMoment - milliseconds(1);
        EXPECT_FALSE(progress.NextPage(1, 5));
        EXPECT_FALSE(progress.isVisible());  // a short print shows nothing
        now += milliseconds(1);
        EXPECT_FALSE(progress.NextPage(2, 5));
        ASSERT_TRUE(progress.isVisible());
        EXPECT_EQ(progress.findChild<QLabel*>(QStringLiteral("pageLabel"))->text(),
                  QStringLiteral("Printing page 2 of 5"));
        if (way == Way::Button) {
            progress.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        } else if (way == Way::Escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&progress, &escape);
        } else {
            progress.close();
        }
        EXPECT_TRUE(progress.NextPage(3, 5));
        EXPECT_TRUE(progress.isVisible());  // it goes when the print ends, with the dialog
    }
}

}  // namespace
