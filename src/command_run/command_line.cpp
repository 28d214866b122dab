/*
 * Turns the arguments into CommandOptions and tells what in them cannot be run. ReadCommandLine
 * sends each option to ReadShort or ReadLong; a long option that stands for a letter is rewritten
 * as that switch, so both spellings end in ReadOne with the same effect. The first mistake is kept
 * in UsageError and ends the reading. ReadRunCommandLine then puts the patterns of the exclude
 * files in place. RunMistake belongs after that, as it judges the options together, while
 * KindOfPath and SilentNamedFile ask the probe about the paths named.
 */
#include "command_run/command_line.h"

#include <QFile>
#include <array>
#include <cstdio>

#include "platform/fs_probe.h"
#include "platform/name_text.h"
#include "results_file/export_reader.h"
#include "script_output/output_file.h"
#include "script_output/treemap_svg.h"
#include "tally/parse_size.h"
#include "tally/tree_walk.h"

namespace command_run {

namespace {
// Capitals of the ASCII letters only, as the size fields take them.
QString AsciiUpper(QString text) {
    // Changes the text in place, one character for one, so its length stays: 'k' is 107, less 97
    // plus 65 gives 75, 'K'.
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return text;
}

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
}  // namespace

// Splits a switch, given without its "-", into its letter and the value attached to it. "l4k"
// gives 'L' with "4K"; "v/tmp/x.qmf" gives 'V' with "/tmp/x.qmf". An empty text gives a default
// CommandSwitch.
CommandSwitch ReadSwitch(const QString& text) {
    if (text.isEmpty()) return {};
    const QString letter = AsciiUpper(text.left(1));
    CommandSwitch result{letter.front().toLatin1(), text.mid(1)};
    // Only the four switches with a size get their value in capitals. The others keep it as typed,
    // since file names differ by case.
    if (QStringLiteral("OLID").contains(letter)) result.Value = AsciiUpper(result.Value);
    return result;
}

namespace {

// The most files --largest-files keeps (each costs its path in a results file too).
constexpr int kMostLargestFiles = 100000;

// Applies one switch to what the command line asks for; false for a letter that is no
// switch.
bool ReadOne(const CommandSwitch& s, CommandOptions& o) {
    // A switch given without its value leaves the option as it was, so a lone -O or -L changes
    // nothing and is still a known switch.
    const bool hasValue = !s.Value.isEmpty();
    // One line per switch, as in the usage text.
    // clang-format off
    switch (s.Letter) {
        // The digit itself is the number stored: '2' less '0' is 2.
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
            // Remembers the order of -U and -L: "-U -L4096" sets this true, while "-L4096 -U"
            // leaves it false, because -U clears it again.
            o.ClusterAfterDetect = o.AutoDetect;
            break;
        case 'T': o.DetectMethodItem = 0; break;
        case 'E': o.DetectMethodItem = 1; break;
        case 'U':
            o.AutoDetect = true;
            // Keeps the method in force at this point, so that a -T or -E further on changes
            // DetectMethodItem but not this copy.
            o.DetectMethodAtDetect = o.DetectMethodItem;
            o.ClusterAfterDetect = false;
            break;
        case 'N': o.IncludeUnchanged = true; break;
        case 'I':
            o.IncludeIncreases = true;
            // The inclusion is set with or without a size, and a later -I without one keeps the
            // size given before.
            if (hasValue) o.IncreaseText = s.Value;
            break;
        case 'D':
            o.IncludeDecreases = true;
            if (hasValue) o.DecreaseText = s.Value;
            break;
        case 'C':
            if (!hasValue) break;
            // The first file fills Compare1 and the second Compare2; with both filled, a further
            // one is dropped without a message.
            if (o.Compare1.isEmpty())
                o.Compare1 = s.Value;
            else if (o.Compare2.isEmpty())
                o.Compare2 = s.Value;
            break;
        // The first name given stays, unlike the switches above that overwrite their option.
        case 'V': if (hasValue && o.SaveTo.isEmpty()) o.SaveTo = s.Value; break;
        case 'P': o.Print = true; break;
        case 'X': o.Exit = true; break;
        case 'Z': o.NoCancel = true; break;
        case 'H': o.Shape.HumanSizes = true; break;
        // Counted and not just marked, so -? given twice makes 2.
        case '?': ++o.HelpRequests; break;
        default: return false;
    }
    // clang-format on
    return true;
}

// Whether value (in capitals) can be used by the size switch letter (O, I, D: a listing
// or comparison threshold; L: a cluster size), as its field would take it.
bool SizeUsable(char letter, const QString& value, const platform::RegionalSettings& regional) {
    // The field decides which sizes fit: a value must be readable as a size and also lie in the
    // range of the field it is meant for.
    const tally::SizeField field =
        letter == 'L' ? tally::SizeField::Cluster : tally::SizeField::Filter;
    tally::SizeValue size;
    return tally::ParseSizeText(value, regional, size) && tally::SizeFitsField(size, field);
}
// The values a size switch takes, as the message of one refused tells them.
const char* SizesAccepted(char letter) {
    return letter == 'L' ? "a cluster size from 0 up, as 4096 or 4K" : "a size, as 10M or 1.5G";
}

// A one-letter switch as given (text without its "-").
void ReadShort(const QString& text, const platform::RegionalSettings& regional, CommandOptions& o) {
    const CommandSwitch s = ReadSwitch(text);
    // These two are refused here because ReadOne would pass over a missing file name in silence.
    // Both places in the message take the same letter: "switch -C needs its file name attached, as
    // in -CFILE".
    if ((s.Letter == 'C' || s.Letter == 'V') && s.Value.isEmpty()) {
        o.UsageError = QStringLiteral("switch -%1 needs its file name attached, as in -%1FILE")
                           .arg(QLatin1Char(s.Letter));
        return;
    }
    // The size is tried before ReadOne stores it as text, so a text that cannot be used doesn't
    // get into the options. Without a value there is nothing to try, and -I and -D are complete as
    // they are.
    if (QByteArrayView("OLID").contains(s.Letter) && !s.Value.isEmpty() &&
        !SizeUsable(s.Letter, s.Value, regional)) {
        // The three parts are filled in by one call, so a "%2" typed in the value stays as typed.
        // The value is shown from text, before it was put in capitals.
        o.UsageError = QStringLiteral("invalid argument %1 for '-%2' (%3)")
                           .arg(Quoted(text.mid(1)), QString(QLatin1Char(s.Letter)),
                                QLatin1String(SizesAccepted(s.Letter)));
        return;
    }
    // An unknown letter is no usage error: the whole switch is kept, with its "-", and the reading
    // goes on.
    if (!ReadOne(s, o)) o.IgnoredSwitches << QLatin1Char('-') + text;
}

// An optional value counts only when attached with "=". In "--increases 10M" the 10M is read as a
// path, while "--increases=10M" makes it the threshold.
enum class Takes { Nothing, Value, OptionalValue };

// A long option that stands for one-letter switches: its name, what it takes, and the
// switch it gives for a value (letter with the value attached, "" for a value refused).
struct LongOption {
    const char* Name;
    Takes Arity;
    QString (*Switch)(const QString& value, const platform::RegionalSettings& regional);
    const char* Accepts;  // the values told in the message of one refused; nullptr: any
};

// Looks the value up among the pairs of name and switch letter; the comparison is exact, so "Size"
// is refused where "size" gives "S". An empty result marks a refusal.
QString Choice(const QString& value, std::initializer_list<std::pair<const char*, const char*>> m) {
    for (const auto& [name, letter] : m)
        if (value == QLatin1String(name)) return QLatin1String(letter);
    return {};
}
// A size value, or "" when the text is none or its field refuses it.
QString SizeSwitch(char letter, const QString& value, const platform::RegionalSettings& regional) {
    // Put in capitals before the check, since SizeUsable expects them: "10m" becomes "10M" and
    // then, for the letter O, "O10M".
    const QString upper = AsciiUpper(value);
    if (!SizeUsable(letter, upper, regional)) return {};
    return QLatin1Char(letter) + upper;
}
// An empty name gives an empty switch, which ReadLong reports as an invalid argument; "--save="
// ends that way.
QString FileSwitch(char letter, const QString& value) {
    return value.isEmpty() ? QString() : QLatin1Char(letter) + value;
}

// clang-format off
const std::array<LongOption, 18> kLongOptions = {{
    {"sort", Takes::Value, [](const QString& v, const platform::RegionalSettings&) {
        return Choice(v, {{"name", "A"}, {"size", "S"}, {"files", "F"}}); }, "name, size or files"},
    {"units", Takes::Value, [](const QString& v, const platform::RegionalSettings&) {
        return Choice(v, {{"bytes", "B"}, {"kb", "K"}, {"mb", "M"}, {"gb", "G"}}); },
        "bytes, kb, mb or gb"},
    {"decimals", Takes::Value, [](const QString& v, const platform::RegionalSettings&) {
        return Choice(v, {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}}); }, "0, 1, 2 or 3"},
    {"only-over", Takes::Value, [](const QString& v, const platform::RegionalSettings& r) { return SizeSwitch('O', v, r); },
        SizesAccepted('O')},
    {"cluster-size", Takes::Value, [](const QString& v, const platform::RegionalSettings& r) { return SizeSwitch('L', v, r); },
        SizesAccepted('L')},
    {"detect-by", Takes::Value, [](const QString& v, const platform::RegionalSettings&) {
        return Choice(v, {{"test-file", "T"}, {"file-system", "E"}}); },
        "test-file or file-system"},
    {"detect", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("U"); }, nullptr},
    {"unchanged", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("N"); }, nullptr},
    {"increases", Takes::OptionalValue, [](const QString& v, const platform::RegionalSettings& r) {
        // An empty value is a valid choice here, so it must give the bare letter before SizeSwitch
        // could refuse it. "--increases=" therefore acts like "--increases".
        return v.isEmpty() ? QStringLiteral("I") : SizeSwitch('I', v, r); },
        SizesAccepted('I')},
    {"decreases", Takes::OptionalValue, [](const QString& v, const platform::RegionalSettings& r) {
        return v.isEmpty() ? QStringLiteral("D") : SizeSwitch('D', v, r); },
        SizesAccepted('D')},
    {"compare", Takes::Value, [](const QString& v, const platform::RegionalSettings&) { return FileSwitch('C', v); }, "a file"},
    {"save", Takes::Value, [](const QString& v, const platform::RegionalSettings&) { return FileSwitch('V', v); }, "a file"},
    {"output", Takes::Value, [](const QString& v, const platform::RegionalSettings&) { return FileSwitch('V', v); }, "a file"},
    {"print", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("P"); }, nullptr},
    {"exit", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("X"); }, nullptr},
    {"no-cancel", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("Z"); }, nullptr},
    {"help-window", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("?"); }, nullptr},
    {"human-readable", Takes::Nothing, [](const QString&, const platform::RegionalSettings&) { return QStringLiteral("H"); },
        nullptr},
}};
// clang-format on

// The long options that are no one-letter switch; false for an unknown name.
bool ReadOwnLong(const QString& name, const QString& value, CommandOptions& o) {
    // Has a branch for each name that OwnLongTakesValue lists, and the two must be kept in step:
    // ReadLong calls this only for those names and doesn't look at the result, so a name listed
    // there without a branch here would be accepted and do nothing.
    if (name == QLatin1String("format")) {
        // An empty result marks a name that is no format, which becomes the usage error.
        o.Format = script_output::FormatNamed(value.toStdString());
        if (!o.Format)
            o.UsageError = QStringLiteral("invalid argument %1 for '--format' (text, csv or json)")
                               .arg(Quoted(value));
    } else if (name == QLatin1String("max-depth")) {
        bool number = false;
        const int depth = value.toInt(&number);
        // toInt clears number for text that is no integer or doesn't fit an int, and it would take
        // a leading plus, which is refused apart. 0 is allowed and means PATH alone.
        if (number && depth >= 0 && !value.startsWith(QLatin1Char('+')))
            o.Shape.MaxDepth = depth;
        else
            o.UsageError =
                QStringLiteral("invalid argument %1 for '--max-depth' (a number of levels, 0 up)")
                    .arg(Quoted(value));
    } else if (name == QLatin1String("largest-files")) {
        bool number = false;
        const int count = value.toInt(&number);
        // Here 0 is refused, unlike for --max-depth and --threads; 1 and 100000 are the ends of
        // the range.
        if (number && count > 0 && count <= kMostLargestFiles &&
            !value.startsWith(QLatin1Char('+')))
            o.Shape.Facts.LargestFiles = count;
        else
            o.UsageError = QStringLiteral(
                               "invalid argument %1 for '--largest-files' (a number "
                               "of files, 1 to %2)")
                               .arg(Quoted(value))
                               .arg(kMostLargestFiles);
    } else if (name == QLatin1String("threads")) {
        bool number = false;
        const int threads = value.toInt(&number);
        if (number && threads >= 0 && threads <= tally::kMostScanThreadsByWaiting &&
            !value.startsWith(QLatin1Char('+')))
            o.Threads = threads;
        else
            o.UsageError = QStringLiteral(
                               "invalid argument %1 for '--threads' (a number of threads, 0 "
                               "to %2)")
                               .arg(Quoted(value))
                               .arg(tally::kMostScanThreadsByWaiting);
    } else if (name == QLatin1String("export")) {
        // Taken without a check; RunMistake looks at whether the path can be walked and whether
        // standard output is free.
        o.ExportTo = value;
    } else if (name == QLatin1String("treemap")) {
        o.TreemapTo = value;
        // The ending of the name chooses between the two kinds of picture, so a name with neither
        // is refused at once, before a walk is made for it.
        if (!script_output::IsStandardOutput(value) &&
            !value.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) &&
            !script_output::NamesTreemapPng(value))
            o.UsageError = QStringLiteral(
                               "invalid argument %1 for '--treemap' (a file ending in .svg or "
                               ".png, or -)")
                               .arg(Quoted(value));
    } else if (name == QLatin1String("combine")) {
        o.CombineTop = value;
    } else if (name == QLatin1String("exclude")) {
        o.Excludes << value;
    } else if (name == QLatin1String("exclude-from")) {
        // Notes how many patterns came before this file. ReadExcludeFiles needs that place to put
        // the file's patterns between the ones typed before and after it.
        o.ExcludeFiles.push_back({value, o.Excludes.size()});
    } else {
        return false;
    }
    return true;
}

// The long options that take no value and are no one-letter switch.
bool IsOwnFlag(const QString& name) {
    // A name listed here needs its own branch in ReadOwnFlag.
    for (const char* own : {"disk-usage", "progress", "no-progress", "by-owner", "by-age"})
        if (name == QLatin1String(own)) return true;
    return false;
}
void ReadOwnFlag(const QString& name, CommandOptions& o) {
    // The last branch takes whatever the others leave, which by IsOwnFlag is progress or
    // no-progress: the first gives true, the second false, and the later of the two wins. A new
    // flag without a branch would fall in there and turn the progress off.
    if (name == QLatin1String("disk-usage"))
        o.SpaceOnDisk = true;
    else if (name == QLatin1String("by-owner"))
        o.Shape.Facts.Owners = true;
    else if (name == QLatin1String("by-age"))
        o.Shape.Facts.Ages = true;
    else
        o.Progress = name == QLatin1String("progress");
}

// ReadLong asks this for names that kLongOptions doesn't hold. Besides allowing the next argument
// as the value, a true answer is what makes the name a known one.
bool OwnLongTakesValue(const QString& name) {
    for (const char* own : {"format", "max-depth", "largest-files", "threads", "export", "treemap",
                            "combine", "exclude", "exclude-from"})
        if (name == QLatin1String(own)) return true;
    return false;
}

// A long option (text: the argument after its "--"); the value may follow as the next
// argument. i is the index of the argument, moved on over a value taken.
void ReadLong(const QString& text, const QStringList& arguments, qsizetype& i,
              const platform::RegionalSettings& regional, CommandOptions& o) {
    // Only the first "=" separates, so a value may hold more of them: "exclude=a=b" is the option
    // exclude with the value "a=b". attached tells "--save=" apart from "--save", where value is
    // empty in both.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? text : text.left(equals);
    const bool attached = equals >= 0;
    QString value = attached ? text.mid(equals + 1) : QString();
    const QString option = QStringLiteral("'--") + name + QLatin1Char('\'');
    // Comes before the search in the table: these names are in neither the table nor
    // OwnLongTakesValue, and would be called unrecognized further down.
    if (IsOwnFlag(name)) {  // a choice of its own, with no letter
        if (attached) {
            o.UsageError =
                QStringLiteral("option ") + option + QStringLiteral(" doesn't allow an argument");
        } else {
            ReadOwnFlag(name, o);
        }
        return;
    }
    const LongOption* known = nullptr;
    for (const LongOption& l : kLongOptions)
        if (name == QLatin1String(l.Name)) known = &l;
    const bool needsValue = known ? known->Arity == Takes::Value : OwnLongTakesValue(name);
    if (!known && !needsValue) {
        o.UsageError = QStringLiteral("unrecognized option '--") + text + QLatin1Char('\'');
        return;
    }
    // An attached value counts even when empty, so "--save=" doesn't reach for the next argument.
    if (needsValue && !attached) {
        if (i + 1 >= arguments.size()) {
            o.UsageError =
                QStringLiteral("option ") + option + QStringLiteral(" requires an argument");
            return;
        }
        // Moves the caller's index too; otherwise ReadCommandLine would read the value once more
        // as an argument of its own. The value is taken whatever it looks like, even with a
        // leading "-".
        value = arguments[++i];
    }
    // An OptionalValue option passes both this check and the one above, with or without a value.
    if (known && known->Arity == Takes::Nothing && attached) {
        o.UsageError =
            QStringLiteral("option ") + option + QStringLiteral(" doesn't allow an argument");
        return;
    }
    if (!known) {
        ReadOwnLong(name, value, o);
        return;
    }
    const QString letterAndValue = known->Switch(value, regional);
    // Empty is the sign of a refused value. Options that take nothing return a fixed letter and so
    // don't come here, which is why their Accepts may be nullptr.
    if (letterAndValue.isEmpty()) {
        o.UsageError = QStringLiteral("invalid argument %1 for %2 (%3)")
                           .arg(Quoted(value), option, QLatin1String(known->Accepts));
        return;
    }
    // The text made by the table is read back like a typed switch: "--cluster-size=4k" becomes
    // "L4K", then 'L' with "4K". ReadShort is passed by, as the value has been checked already.
    ReadOne(ReadSwitch(letterAndValue), o);
}

}  // namespace

// Looks at the text of the arguments alone and asks no file system. It expects them without the
// program's name, as the first one is read like the rest.
CommandOptions ReadCommandLine(const QStringList& arguments,
                               const platform::RegionalSettings& regional) {
    CommandOptions options;
    QStringList paths;
    bool switchesEnded = false;
    // Stops at the first usage error, so a later argument cannot replace its message. ReadLong may
    // move i on by one more.
    for (qsizetype i = 0; i < arguments.size() && options.UsageError.isEmpty(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" ends the options; a second one is a path like anything after it.
        if (!switchesEnded && argument == QLatin1String("--")) {
            switchesEnded = true;
        } else if (switchesEnded || argument.size() < 2 || !argument.startsWith(QLatin1Char('-'))) {
            paths << argument;
        } else if (argument.startsWith(QLatin1String("--"))) {
            ReadLong(argument.mid(2), arguments, i, regional, options);
        } else {
            ReadShort(argument.mid(1), regional, options);
        }
    }
    // With --combine the paths are the subtree results, so many are allowed and Path stays empty.
    // This must come before the check for more than one path. A usage error already found stays in
    // the options returned.
    if (!options.CombineTop.isEmpty()) {
        options.CombineSubs = paths;
        return options;
    }
    // Each path is quoted in the message, which shows where a path with blanks fell apart: "/my
    // files" typed without quotes is told as '/my', 'files'.
    if (options.UsageError.isEmpty() && paths.size() > 1) {
        QStringList quoted;
        for (const QString& p : paths) quoted << Quoted(p);
        options.UsageError = QStringLiteral("more than one path: ") +
                             quoted.join(QStringLiteral(", ")) +
                             QStringLiteral(" (quote a path that holds blanks)");
    }
    if (!paths.isEmpty()) options.Path = paths.front();
    return options;
}

// Returns the first mistake found, or an empty string. A mistake of the reading goes first, as the
// options after it were not read. The checks below it look at options that are each valid alone
// but don't go together.
QString RunMistake(platform::ProbeSession& probe, const CommandOptions& o, bool batch) {
    if (!o.UsageError.isEmpty()) return o.UsageError;
    if (!o.CombineTop.isEmpty() && (o.CombineSubs.isEmpty() || !o.Compare1.isEmpty()))
        return QStringLiteral("--combine=TOP needs the results files of the subtrees, and no -C");
    // A listing without a file named goes to standard output.
    const bool resultToStandardOutput =
        script_output::IsStandardOutput(o.SaveTo) || (o.Format && o.SaveTo.isEmpty());
    // Two outputs in one stream would be mixed beyond use. A --format without a file counts as the
    // result going there, so "--format=csv --export=-" is refused.
    if (script_output::IsStandardOutput(o.ExportTo) && resultToStandardOutput)
        return QStringLiteral("--export and the result cannot both go to standard output");
    if (script_output::IsStandardOutput(o.TreemapTo) &&
        (resultToStandardOutput || script_output::IsStandardOutput(o.ExportTo)))
        return QStringLiteral("--treemap and another output cannot both go to standard output");
    // The path's file system is only asked when an export needs a directory.
    const PathKind kind = o.ExportTo.isEmpty() ? PathKind::Nothing : KindOfPath(probe, o.Path);
    // A path that doesn't answer is let through, since silence doesn't show that it is no
    // directory. "-", a results file and an empty path are all refused, so --export with only -C
    // ends here too.
    if (!o.ExportTo.isEmpty() && kind != PathKind::Directory && kind != PathKind::Silent)
        return QStringLiteral("--export writes a walk: give a directory to walk");
    if (!o.Compare1.isEmpty() && !o.Path.isEmpty())
        return QStringLiteral(
            "-C and a path cannot be given together: -C FILE compares with "
            "the directory FILE was made of");
    // Reached with SaveTo naming standard output and no format, which would mean a results file;
    // the same -V- with --format=text is fine.
    if (!o.Format && script_output::IsStandardOutput(o.SaveTo))
        return QStringLiteral("a results file is not written to standard output: add --format");
    // Asked only in batch mode, where no window would let a user choose something. An interactive
    // run may start with nothing named.
    if (batch && o.Path.isEmpty() && o.Compare1.isEmpty() && o.CombineTop.isEmpty())
        return QStringLiteral(
            "nothing to do: give a directory, a results file, an export or -C FILE");
    return {};
}

// Gives the whole text with its line breaks, ready to be written as it is.
QString UsageErrorText(const QString& mistake) {
    return QStringLiteral("quillmere: ") + mistake +
           QStringLiteral("\nTry 'quillmere --help' for more information.\n");
}

namespace {

// A results file by its name: longer than 4 characters and ending in ".QMF", any case.
bool NamesResultsFile(const QString& path) {
    return path.size() > 4 &&
           path.right(4).compare(QLatin1String(".QMF"), Qt::CaseInsensitive) == 0;
}

// The patterns of one exclude file; false, with the usage error set, when it cannot be
// used.
bool ReadExcludeFile(const QString& name, QStringList& patterns, CommandOptions& o) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        o.UsageError = QStringLiteral("cannot read the exclude file %1: %2")
                           .arg(Quoted(name), file.errorString());
        return false;
    }
    // A file ending in a line break leaves an empty last piece, which is dropped below with the
    // blank lines. "a", CR, LF, "b", LF gives the patterns "a" and "b".
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // A name on the file system cannot hold a NUL, so such a line could match nothing. The
        // number told counts from 1. Patterns already read from this file are not used, as the
        // caller stops on false.
        if (line.contains('\0')) {
            o.UsageError = QStringLiteral("the exclude file %1 holds a NUL in line %2")
                               .arg(Quoted(name))
                               .arg(i + 1);
            return false;
        }
        // Takes off the one CR that a file with CR LF line ends leaves after the split at LF. It
        // comes before the test for an empty line, so that a blank line in such a file is dropped
        // as well.
        if (line.endsWith('\r')) line.chop(1);
        // Turned into text by the same function whatever the bytes are; blanks at the ends of a
        // line stay part of the pattern.
        if (!line.isEmpty()) patterns << platform::NameText(line.toStdString());
    }
    return true;
}

// An empty name and the standard streams count as answering, so the probe isn't asked about them.
bool Silent(platform::ProbeSession& probe, const QString& file) {
    return !file.isEmpty() && !script_output::IsStandardOutput(file) &&
           file != QLatin1String("-") &&
           platform::AskPathKind(probe, file) == platform::PathAnswer::Silent;
}

}  // namespace

// Puts the patterns of each file where its --exclude-from stood among the --exclude options,
// keeping the order of the command line. It stops at the first file that is silent or cannot be
// used; patterns of files before it stay in.
void ReadExcludeFiles(platform::ProbeSession& probe, CommandOptions& o) {
    qsizetype added = 0;  // patterns of the files before, in place
    for (const CommandOptions::ExcludeFile& f : o.ExcludeFiles) {
        // Asked before the file is opened, as opening one that doesn't answer could hold the
        // program up. The name is kept for SilentNamedFile and is no usage error.
        if (Silent(probe, f.Name)) {
            o.SilentFile = f.Name;
            break;
        }
        QStringList patterns;
        if (!ReadExcludeFile(f.Name, patterns, o)) break;
        // At counts typed patterns only, so the ones inserted so far are added. For --exclude=a, a
        // file with x and y, and --exclude=b, At is 1: x goes to 1, y to 2, giving a, x, y, b. A
        // second file noted at 2 then begins at 2 + 2 = 4.
        for (const QString& pattern : patterns) o.Excludes.insert(f.At + added++, pattern);
    }
    // Emptied after a stop as well, so a second call doesn't insert the same patterns again.
    o.ExcludeFiles.clear();
}

CommandOptions ReadRunCommandLine(const QStringList& arguments,
                                  const platform::RegionalSettings& regional,
                                  platform::ProbeSession& probe) {
    CommandOptions options = ReadCommandLine(arguments, regional);
    // Left out after a usage error, so that the first message stays and no file is touched for a
    // run that will not take place.
    if (options.UsageError.isEmpty()) ReadExcludeFiles(probe, options);
    return options;
}

// Returns the first named file that doesn't answer, or an empty string. A silent exclude file,
// found earlier, is told without asking again.
QString SilentNamedFile(platform::ProbeSession& probe, const CommandOptions& o) {
    if (!o.SilentFile.isEmpty()) return o.SilentFile;
    // KindOfPath asks about any other path.
    const QString path = NamesResultsFile(o.Path) ? o.Path : QString();
    // Files not given are empty strings in this list, which Silent passes over. The subtree files
    // come last.
    for (const QString& file : QStringList{o.Compare1, o.Compare2, o.SaveTo, o.ExportTo,
                                           o.TreemapTo, o.CombineTop, path} +
                                   o.CombineSubs)
        if (Silent(probe, file)) return file;
    return {};
}

// Returns true when there was a mistake and it has been written, so the caller knows not to start
// the run.
bool TellRunMistake(platform::ProbeSession& probe, const CommandOptions& options, bool batch) {
    const QString mistake = RunMistake(probe, options, batch);
    if (mistake.isEmpty()) return false;
    // encodeName gives the bytes that Qt uses for file names, which suits a message that may quote
    // a path.
    std::fputs(QFile::encodeName(UsageErrorText(mistake)).constData(), stderr);
    return true;
}

// Goes from the cheapest test to the dearest: the name first, then one question to the probe, and
// last a look whether it is an export.
PathKind KindOfPath(platform::ProbeSession& probe, const QString& path) {
    if (path == QLatin1String("-")) return PathKind::StandardInput;
    // The name decides without a look at the disk, so even a directory called "x.qmf" counts as a
    // results file. ".qmf" alone has 4 characters and is asked about like any other path.
    if (NamesResultsFile(path)) return PathKind::ResultsFile;
    if (path.isEmpty()) return PathKind::Nothing;
    switch (platform::AskPathKind(probe, path)) {
        case platform::PathAnswer::Directory:
            return PathKind::Directory;
        case platform::PathAnswer::Silent:
            return PathKind::Silent;
        case platform::PathAnswer::NotDirectory:
            break;
    }
    // Reached only for a path that answered and is no directory, so a silent file isn't looked
    // into. An export counts as a results file; a file that is neither gives Nothing, the same as
    // no path.
    if (results_file::IsDiskUsageExport(path)) return PathKind::ResultsFile;
    return PathKind::Nothing;
}

}  // namespace command_run
