// The scan threads kept between runs: what the settings file holds, read back as a number
// of threads the walk takes, or as its own sizing when it holds no such number.
#include "app/scan_threads_setting.h"

#include <gtest/gtest.h>

#include <QVariant>

#include "platform/program_settings.h"
#include "tally/tree_walk.h"

namespace {

constexpr int kAutomatic = tally::kScanThreadsByWaiting;

TEST(ScanThreadsSetting, ReadsBackWhatTheFileHolds) {
    const struct {
        QVariant stored;  // null: the file holds nothing
        int read;
    } cases[] = {
        {QVariant(), kAutomatic},   {QVariant(0), 0},           {QVariant(8), 8},
        {QVariant(64), 64},         {QVariant(65), kAutomatic}, {QVariant(-1), kAutomatic},
        {QVariant(-7), kAutomatic}, {QVariant("12"), 12},       {QVariant("many"), kAutomatic},
        {QVariant(""), kAutomatic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        if (c.stored.isNull()) {
            platform::ProgramSettings().remove("walk/scanThreads");
        } else {
            platform::ProgramSettings().setValue("walk/scanThreads", c.stored);
        }
        EXPECT_EQ(app::SavedScanThreads(), c.read);
    }
    platform::ProgramSettings().remove("walk/scanThreads");
}

TEST(ScanThreadsSetting, KeepsANumberAndForgetsItForAutomatic) {
    for (const int threads : {0, 1, 64, kAutomatic, 3}) {
        app::SaveScanThreads(threads);
        EXPECT_EQ(app::SavedScanThreads(), threads);
    }
    app::SaveScanThreads(kAutomatic);
    EXPECT_FALSE(platform::ProgramSettings().contains("walk/scanThreads"));
}

}  // namespace
