// The main window's show-results operation with the results window main() gives it: -V
// saves instead of showing, -X ends the run, an empty walk shows its one row like any
// other, and a showing lifts -Z.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <utility>

#include "../testing/fixture_files.h"
#include "app/results_window_host.h"
#include "main_window_fixture.h"
#include "platform/printing/printer.h"
#include "view/forms/results_window.h"

namespace {

// Counts the events of each type that reach the objects it filters.
class EventCounter : public QObject {
public:
    int Count(const QObject* target, QEvent::Type type) const {
        const auto it = counts_.find({target, type});
        return it == counts_.end() ? 0 : it->second;
    }
    void Clear() { counts_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        ++counts_[{watched, event->type()}];
        return false;
    }

private:
    std::map<std::pair<const QObject*, QEvent::Type>, int> counts_;
};

class ShowResultsTest : public app_testing::MainWindowFixture {
protected:
    ShowResultsTest() {
        // -X closes the main window, which must not end the test's event loops.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        results.SetCloseAfterFirstPaint(true);
        form.installEventFilter(&events);
        results.installEventFilter(&events);
        form.SetResultsHost(&host);
    }
    ~ShowResultsTest() override { QGuiApplication::setQuitOnLastWindowClosed(true); }

    QTemporaryDir dir;
    EventCounter events;
    view::ResultsWindow results{form.Result(), services.Get()};
    platform::PrinterOnDemand printer{services.Messages};
    app::ResultsWindowHost host{
        form,
        form.Result(),
        results,
        {[this] { return form.PrintSettings(); },
         [this](const print::PrintSettings& s) { form.SetPrintSettings(s); }},
        {[this]() -> platform::Printer& { return printer.Get(); }, platform::SystemSteadyClock()},
        services.Get(dialogs)};
};

TEST_F(ShowResultsTest, SavedOrShownOrNothingThenTheRunEndsOrGoesOn) {
    const QString full = dir.filePath(QStringLiteral("full"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(full + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(empty));
    testing_support::MakeFile(full + QStringLiteral("/sub/file"), 300);
    const struct {
        const char* what;
        QStringList switches;  // besides -Z; -V saves to a file of the case
        const QString& walked;
        bool saved;
        int shown;
        bool ended;
    } cases[] = {
        {"-V saves instead of showing", {"-V"}, full, true, 0, false},
        {"-V -X saves and ends the run", {"-V", "-X"}, full, true, 0, true},
        {"shown until the window closes", {}, full, false, 1, false},
        {"-X ends the run after the showing", {"-X"}, full, false, 1, true},
        {"an empty walk shows its one row, then the run ends", {"-X"}, empty, false, 1, true},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString saveTo = dir.filePath(QStringLiteral("saved%1.QMF").arg(++number));
        QStringList arguments{"-Z", "-L0"};
        for (const QString& s : c.switches) arguments << (s == "-V" ? s + saveTo : s);
        arguments << c.walked;
        form.show();
        RunEvents();
        events.Clear();

        RunCommandLine(arguments);
        EXPECT_EQ(QFileInfo::exists(saveTo), c.saved);
        EXPECT_EQ(events.Count(&results, QEvent::Show), c.shown);
        EXPECT_GE(events.Count(&form, QEvent::Hide), c.shown) << "stepped aside";
        EXPECT_EQ(events.Count(&form, QEvent::Close), c.ended ? 1 : 0);
        EXPECT_EQ(form.isVisible(), !c.ended);

        // The next walk: -V is used up, and -Z holds until a showing lifts it.
        events.Clear();
        Button("startButton")->click();
        EXPECT_EQ(ProgressCancel()->isEnabled(), c.shown > 0);
        EXPECT_EQ(events.Count(&results, QEvent::Show), 1);
    }
    EXPECT_TRUE(messages.Calls.empty());
}

}  // namespace
