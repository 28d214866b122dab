/*
 * Turns the argument list into a CommandOptions value and tells what kind of thing a path names.
 * ReadCommandLine drives the first part: SplitCommandLine parts switches from path words,
 * ReadSwitch cuts a switch into letter and value, and ReadOne applies it to the options. Switches
 * are applied in argument order, which matters where one depends on what came before it. Values
 * stay text here; sizes are not checked.
 */
#include "app/command_line.h"

#include <QFileInfo>

#include "results_file/export_reader.h"

namespace app {

namespace {
// Capitals of the ASCII letters only, as the size fields take them.
QString AsciiUpper(QString text) {
    // QString's own toUpper would also change letters outside ASCII.
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return text;
}
}  // namespace

CommandLine SplitCommandLine(const QStringList& arguments) {
    CommandLine line;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            // One dash is removed, so "--disk-usage" is stored as "-disk-usage".
            if (argument.size() > 1) line.Switches << argument.mid(1);
            continue;
        }
        if (!line.Path.isEmpty()) line.Path += QLatin1Char(' ');
        line.Path += argument;
    }
    return line;
}

CommandSwitch ReadSwitch(const QString& text) {
    if (text.isEmpty()) return {};
    // A letter outside Latin-1 becomes 0 in toLatin1 and matches no switch.
    const QString letter = AsciiUpper(text.left(1));
    CommandSwitch result{letter.front().toLatin1(), text.mid(1)};
    // "-o10m" gives the letter O and the value "10M", while "-v/tmp/a.qmf" keeps its value as
    // typed.
    if (QStringLiteral("OLID").contains(letter)) result.Value = AsciiUpper(result.Value);
    return result;
}

namespace {

// Applies one switch to what the command line asks for.
void ReadOne(const CommandSwitch& s, CommandOptions& o) {
    const bool hasValue = !s.Value.isEmpty();
    // One line per switch, as in the usage text.
    // clang-format off
    switch (s.Letter) {
        case '0': case '1': case '2': case '3': o.DecimalsItem = s.Letter - '0'; break;
        case 'A': o.SortItem = 0; break;
        case 'S': o.SortItem = 1; break;
        case 'F': o.SortItem = 2; break;
        case 'B': o.DisplayItem = 0; break;
        case 'K': o.DisplayItem = 1; break;
        case 'M': o.DisplayItem = 2; break;
        case 'G': o.DisplayItem = 3; break;
        case 'O': if (hasValue) o.FilterText = s.Value; break;
        case 'L':
            if (!hasValue) break;
            o.ClusterText = s.Value;
            // Remembers whether -L came after -U: "-U -L4K" leaves this true, "-L4K -U" false,
            // because -U clears it.
            o.ClusterAfterDetect = o.AutoDetect;
            break;
        case 'T': o.DetectMethodItem = 0; break;
        case 'E': o.DetectMethodItem = 1; break;
        case 'U':
            o.AutoDetect = true;
            // Keeps the method in force when -U was read. After "-E -U -T" this is still 1, though
            // DetectMethodItem is 0.
            o.DetectMethodAtDetect = o.DetectMethodItem;
            o.ClusterAfterDetect = false;
            break;
        case 'N': o.IncludeUnchanged = true; break;
        case 'I':
            o.IncludeIncreases = true;
            if (hasValue) o.IncreaseText = s.Value;
            break;
        case 'D':
            o.IncludeDecreases = true;
            if (hasValue) o.DecreaseText = s.Value;
            break;
        case 'C':
            if (!hasValue) break;
            if (o.Compare1.isEmpty())
                o.Compare1 = s.Value;
            else if (o.Compare2.isEmpty())
                o.Compare2 = s.Value;
            break;
        // The first -V with a value is kept, unlike the sort and unit switches, where the last one
        // holds.
        case 'V': if (hasValue && o.SaveTo.isEmpty()) o.SaveTo = s.Value; break;
        case 'P': o.Print = true; break;
        case 'X': o.Exit = true; break;
        case 'Z': o.NoCancel = true; break;
        case '?': ++o.HelpRequests; break;
        default: break;
    }
    // clang-format on
}

}  // namespace

CommandOptions ReadCommandLine(const QStringList& arguments) {
    const CommandLine line = SplitCommandLine(arguments);
    CommandOptions options;
    for (const QString& text : line.Switches) {
        // Tested before ReadSwitch, which would take the second dash for the letter and so drop
        // the switch.
        if (text == QLatin1String("-disk-usage")) {
            options.SpaceOnDisk = true;
        } else {
            ReadOne(ReadSwitch(text), options);
        }
    }
    options.Path = line.Path;
    return options;
}

PathKind KindOfPath(const QString& path) {
    // The name decides first, without a look at the disk: a missing file or even a directory
    // called "old.qmf" counts as a results file, but ".qmf" alone is too short.
    if (path.size() > 4 && path.right(4).compare(QLatin1String(".QMF"), Qt::CaseInsensitive) == 0)
        return PathKind::ResultsFile;
    if (!path.isEmpty() && QFileInfo(path).isDir()) return PathKind::Directory;
    // Exports may have any name, so this question comes last and is not asked about directories.
    if (results_file::IsDiskUsageExport(path)) return PathKind::ResultsFile;
    return PathKind::Nothing;
}

}  // namespace app
