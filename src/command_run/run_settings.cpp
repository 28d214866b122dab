/*
 * Turns settings kept as item numbers and field texts into the values a run works with, and lays a
 * command line's switches over them. Units and CurrentCounting compute from the fields at each
 * call, so they follow whatever ApplyCommandOptions or its detect callback stored last. An option
 * left out keeps its setting, except that the include boxes change together.
 */
#include "command_run/run_settings.h"

#include <QFile>

#include "platform/name_text.h"
#include "tally/parse_size.h"

namespace command_run {

view::DisplayUnits RunSettings::Units(const platform::RegionalSettings& regional) const {
    return view::UnitsFromGroups(DisplayItem, DecimalsItem, view::SeparatorsOf(regional));
}

bool RunSettings::CurrentCounting(const platform::Services& services,
                                  tally::Counting& counting) const {
    counting = {{}, SpaceOnDisk};
    // With SpaceOnDisk the cluster text is not parsed, so an invalid text there cannot fail the
    // call.
    return counting.SpaceOnDisk ||
           tally::ParseSizeField(services, ClusterText, tally::SizeField::Cluster,
                                 counting.Cluster);
}

QStringList RunSettings::ExcludePatterns() const {
    QStringList patterns;
    for (const std::string& p : Excludes.Patterns()) patterns << platform::NameText(p);
    return patterns;
}

void RunSettings::SetExcludes(const QStringList& patterns) {
    // The former patterns go first: the list replaces them, and an empty list clears them.
    Excludes = {};
    for (const QString& p : patterns) Excludes.Add(platform::NameBytes(p));
}

void ApplyCommandOptions(const CommandOptions& o, RunSettings& s, const DetectNow& detect) {
    if (!o.Excludes.isEmpty()) s.SetExcludes(o.Excludes);
    if (o.DecimalsItem) s.DecimalsItem = *o.DecimalsItem;
    if (o.SortItem) s.SortItem = *o.SortItem;
    if (o.DisplayItem) s.DisplayItem = *o.DisplayItem;
    if (o.FilterText) s.FilterText = *o.FilterText;
    if (o.SpaceOnDisk) s.SpaceOnDisk = true;
    if (o.Threads) s.Threads = *o.Threads;
    if (o.ClusterText && !o.ClusterAfterDetect) s.ClusterText = *o.ClusterText;
    if (o.AutoDetect) {
        // The method must be in s before detect reads it. A method stored further down changes the
        // setting alone and starts no new detection.
        if (o.DetectMethodAtDetect) s.DetectMethodItem = *o.DetectMethodAtDetect;
        s.AutoDetect = true;
        detect(s);
    }
    if (o.ClusterText && o.ClusterAfterDetect) s.ClusterText = *o.ClusterText;
    if (o.DetectMethodItem) s.DetectMethodItem = *o.DetectMethodItem;
    if (o.IncreaseText) s.IncreaseText = *o.IncreaseText;
    if (o.DecreaseText) s.DecreaseText = *o.DecreaseText;
    // With only IncludeUnchanged given, increases and decreases become false, although both are
    // true by default.
    if (o.AnyInclude()) {
        s.IncludeUnchanged = o.IncludeUnchanged;
        s.IncludeIncreases = o.IncludeIncreases;
        s.IncludeDecreases = o.IncludeDecreases;
    }
}

}  // namespace command_run
