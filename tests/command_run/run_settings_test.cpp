// A command line applied to the run's settings, with no window: each switch sets its
// setting, the rest stay as they were, and -U detects between the -L before it and the
// -L after it.
#include "command_run/run_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/regional.h"

namespace {

using command_run::RunSettings;

TEST(RunSettings, ACommandLineSetsWhatItsSwitchesNameInTheirOrder) {
    const struct {
        QStringList arguments;
        std::function<void(RunSettings&)> expect;  // changes the settings made before
        int detections;                            // how often -U detected
        int methodAtDetection;                     // the method it detected with
    } cases[] = {
        {{}, [](RunSettings&) {}, 0, -1},
        {{"-M", "-2", "-F", "-O10k", "--disk-usage"},
         [](RunSettings& s) {
             s.DisplayItem = 2;
             s.DecimalsItem = 2;
             s.SortItem = 2;
             s.FilterText = "10K";
             s.SpaceOnDisk = true;
         },
         0,
         -1},
        // Detection gives "512": an -L before -U is overridden, one after it wins.
        {{"-L4096", "-U"},
         [](RunSettings& s) {
             s.ClusterText = "512";
             s.AutoDetect = true;
         },
         1,
         0},
        {{"-U", "-L4096"},
         [](RunSettings& s) {
             s.ClusterText = "4096";
             s.AutoDetect = true;
         },
         1,
         0},
        // -U detects with the method chosen before it; the last choice stays.
        {{"-E", "-U", "-T"},
         [](RunSettings& s) {
             s.ClusterText = "512";
             s.AutoDetect = true;
             s.DetectMethodItem = 0;
         },
         1,
         1},
        // Any of -N -I -D sets the three include boxes to which were given.
        {{"-I5m"},
         [](RunSettings& s) {
             s.IncludeIncreases = true;
             s.IncludeDecreases = false;
             s.IncreaseText = "5M";
         },
         0,
         -1},
        {{"-N", "-D1G"},
         [](RunSettings& s) {
             s.IncludeUnchanged = true;
             s.IncludeIncreases = false;
             s.DecreaseText = "1G";
         },
         0,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Settings unlike the defaults, so that what no switch names is seen to stay.
        RunSettings before;
        before.SortItem = 1;
        before.DisplayItem = 1;
        before.FilterText = "7";
        before.ClusterText = "2048";
        before.IncludeDecreases = true;
        RunSettings settings = before;
        int detections = 0;
        int method = -1;
        command_run::ApplyCommandOptions(
            command_run::ReadCommandLine(c.arguments, platform::SystemRegional()), settings,
            [&](RunSettings& s) {
                ++detections;
                method = s.DetectMethodItem;
                s.ClusterText = "512";
            });
        RunSettings expected = before;
        c.expect(expected);
        EXPECT_EQ(settings.SortItem, expected.SortItem);
        EXPECT_EQ(settings.DisplayItem, expected.DisplayItem);
        EXPECT_EQ(settings.DecimalsItem, expected.DecimalsItem);
        EXPECT_EQ(settings.FilterText, expected.FilterText);
        EXPECT_EQ(settings.ClusterText, expected.ClusterText);
        EXPECT_EQ(settings.SpaceOnDisk, expected.SpaceOnDisk);
        EXPECT_EQ(settings.DetectMethodItem, expected.DetectMethodItem);
        EXPECT_EQ(settings.AutoDetect, expected.AutoDetect);
        EXPECT_EQ(settings.IncludeUnchanged, expected.IncludeUnchanged);
        EXPECT_EQ(settings.IncludeIncreases, expected.IncludeIncreases);
        EXPECT_EQ(settings.IncludeDecreases, expected.IncludeDecreases);
        EXPECT_EQ(settings.IncreaseText, expected.IncreaseText);
        EXPECT_EQ(settings.DecreaseText, expected.DecreaseText);
        EXPECT_EQ(detections, c.detections);
        EXPECT_EQ(method, c.methodAtDetection);
    }
}

TEST(RunSettings, ExcludePatternsReplaceTheOldOnesOnlyWhenGiven) {
    RunSettings settings;
    settings.SetExcludes({"old"});
    const command_run::DetectNow none = [](RunSettings&) {};
    command_run::ApplyCommandOptions(
        command_run::ReadCommandLine({"-S"}, platform::SystemRegional()), settings, none);
    EXPECT_EQ(settings.ExcludePatterns(), QStringList{"old"});
    command_run::ApplyCommandOptions(
        command_run::ReadCommandLine({"--exclude=*.o", "--exclude", "build/tmp/"},
                                     platform::SystemRegional()),
        settings, none);
    EXPECT_EQ(settings.ExcludePatterns(), (QStringList{"*.o", "build/tmp/"}));
    EXPECT_TRUE(settings.Excludes.Excludes("x.o", ""));
}

}  // namespace
