// Exclude patterns: shell globs on names, or on paths below the start directory when they
// hold a "/".
#include "tally/exclude_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ExcludeRules, NamePatternsMatchNamesAndPathPatternsPathsBelowTheStart) {
    const struct {
        const char* pattern;
        const char* name;
        const char* dirBelow;
        bool excluded;
    } cases[] = {
        {".snapshot", ".snapshot", "", true},
        {".snapshot", ".snapshot", "home/me", true},  // at any depth
        {".snapshot", ".snapshots", "", false},
        {"*.log", "run.log", "var/log", true},
        {"*.log", ".log", "", true},  // "*" matches a leading dot, as du's does
        {"*.log", "run.log.1", "", false},
        {"?.tmp", "a.tmp", "", true},
        {"[ab]*", "beta", "", true},
        {"[ab]*", "gamma", "", false},
        {"CACHE", "cache", "", false},  // names are case-sensitive
        {"bad\xff", "bad\xff", "", true},
        {"home/*/cache", "cache", "home/me", true},
        {"home/*/cache", "cache", "home/me/deep", false},  // "*" stops at "/"
        {"/home/me", "me", "home", true},                  // a leading "/" is the start
        {"home/me/", "me", "home", true},
        {"home/me", "me", "", false},
        {"a/b", "b", "a", true},
        {"a/b", "b", "x/a", false},  // a path pattern is anchored at the start
    };
    for (const auto& c : cases) {
        tally::ExcludeRules rules;
        rules.Add(c.pattern);
        EXPECT_EQ(rules.Excludes(c.name, c.dirBelow), c.excluded)
            << c.pattern << " on " << c.dirBelow << "/" << c.name;
    }
}

TEST(ExcludeRules, KeepsThePatternsAsGivenAndTellsWhetherPathsAreNeeded) {
    tally::ExcludeRules rules;
    EXPECT_TRUE(rules.Empty());
    EXPECT_FALSE(rules.Excludes("anything", ""));
    rules.Add("");
    rules.Add("*.o");
    EXPECT_FALSE(rules.HasPathPatterns());
    rules.Add("/srv/tmp/");
    EXPECT_TRUE(rules.HasPathPatterns());
    EXPECT_EQ(rules.Patterns(), (std::vector<std::string>{"*.o", "/srv/tmp/"}));
}

}  // namespace
