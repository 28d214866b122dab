#pragma once
// The command line as a value: which arguments are switches and long options, the path,
// what kind of thing that path names, and what the switches ask for. The main window
// and the window-less run apply the value to their settings in one place (ApplyCommandOptions).

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/fs_probe.h"
#include "platform/regional.h"
#include "script_output/listing_output.h"

namespace command_run {

// One switch: its letter in capitals (0 for an empty text) and its value, the text after
// the letter. Values of the size switches O, L, I and D are in capitals; file names
// (C, V) keep their case.
struct CommandSwitch {
    char Letter = 0;
    QString Value;
};
CommandSwitch ReadSwitch(const QString& text);

// What the switches ask for, a later switch overriding an earlier one. Item numbers are
// those of the main window's groups; nullopt leaves a control as it is.
struct CommandOptions {
    std::optional<int> DecimalsItem;     // -0 .. -3
    std::optional<int> SortItem;         // -A -S -F: 0 name, 1 size, 2 files
    std::optional<int> DisplayItem;      // -B -K -M -G: 0 bytes .. 3 GB
    std::optional<QString> FilterText;   // -O with a value
    std::optional<QString> ClusterText;  // -L with a value
    // -T -E: 0 test file, 1 from the file system; the choice once every switch is read.
    std::optional<int> DetectMethodItem;
    // -U: auto-detect on, and the cluster size detected at once, with the method chosen by
    // the switches before it (nullopt: as the group stands). An -L after the last -U
    // overrides what it detects; one before it is overridden.
    bool AutoDetect = false;
    std::optional<int> DetectMethodAtDetect;
    bool ClusterAfterDetect = false;
    // -N -I -D: when any is given, the three include boxes are set to which were given.
    bool IncludeUnchanged = false;
    bool IncludeIncreases = false;
    bool IncludeDecreases = false;
    std::optional<QString> IncreaseText;  // -I with a value
    std::optional<QString> DecreaseText;  // -D with a value
    QString Compare1, Compare2;           // -C: the first two files named
    QString SaveTo;                       // -V, --save, --output: the first file named
    bool Print = false;                   // -P
    bool Exit = false;                    // -X
    bool NoCancel = false;                // -Z
    bool SpaceOnDisk = false;             // --disk-usage: "Space on disk" is chosen
    // --progress, --no-progress: whether a walk without a window shows its progress on
    // standard error (nullopt: when that is a terminal).
    std::optional<bool> Progress;
    int HelpRequests = 0;  // -?: the help is opened once for each
    // --format: the listing written to SaveTo (standard output when no file is named)
    // instead of a results file.
    std::optional<script_output::ListingFormat> Format;
    QString ExportTo;   // --export: the walk written as an ncdu export ("-": stdout)
    QString TreemapTo;  // --treemap: the result drawn as an SVG picture ("-": stdout)
    // --threads: the threads that read a walk's directories (0: the walk's own alone);
    // nullopt: sized by waiting.
    std::optional<int> Threads;
    // --max-depth, -H --human-readable: of listings; --largest-files, --by-owner, --by-age:
    // what a walk finds out about its files, and listings write.
    script_output::ListingShape Shape;
    QStringList Excludes;  // --exclude, and the lines of each --exclude-from file once read
    // --exclude-from: each file named, and where its lines go among Excludes (ReadExcludeFiles
    // reads them).
    struct ExcludeFile {
        QString Name;
        qsizetype At;
    };
    std::vector<ExcludeFile> ExcludeFiles;
    QString Path;  // the one path argument ("-": an export on standard input)
    // --combine: the results file of the tree above, into which the results files given as
    // paths (then CombineSubs, not Path) go at the directories of their paths.
    QString CombineTop;
    QStringList CombineSubs;
    // The first mistake of the command line, as the message says it ("" when none): the run
    // must not start.
    QString UsageError;
    // An exclude file whose file system did not answer: nothing of the line is run.
    QString SilentFile;
    QStringList IgnoredSwitches;  // unknown one-letter switches, as given ("-h")

    bool AnyInclude() const { return IncludeUnchanged || IncludeIncreases || IncludeDecreases; }
    // Whether an output is named: -V, -P, --format, --export or --treemap.
    bool AsksForOutput() const {
        return !SaveTo.isEmpty() || Print || Format || !ExportTo.isEmpty() || !TreemapTo.isEmpty();
    }
};

// Reads the program's arguments (without its name). An argument beginning with "-" is a
// switch, one beginning with "--" a long option (its value after "=" or, when it needs
// one, as the next argument); "--" ends the switches, so every argument after it is a
// path, as is a lone "-" and any other argument, one beginning with "/" included. Unknown
// one-letter switches are ignored (and listed); an unknown long option, a value that
// cannot be used (a size switch's included), -C or -V without a file name and more than
// one path are usage errors. Sizes are read with regional's decimal separator. No file is
// read: the exclude files are only named.
CommandOptions ReadCommandLine(const QStringList& arguments,
                               const platform::RegionalSettings& regional);

// Reads each exclude file named, once, whatever it is (a file, a FIFO, /dev/stdin, a
// process substitution), one pattern a line. Each is first asked through the file-system
// probe: the first whose file system does not answer becomes SilentFile, unread. One that
// cannot be read, or a line that holds a NUL, is the usage error.
void ReadExcludeFiles(platform::ProbeSession& probe, CommandOptions& options);
// The command line of a run, its exclude files read: made once by the program that runs
// it (never by one that only chooses which program runs).
CommandOptions ReadRunCommandLine(const QStringList& arguments,
                                  const platform::RegionalSettings& regional,
                                  platform::ProbeSession& probe);

// The first file the line names whose file system does not answer in time (asked through
// the file-system probe before anything else touches it): SilentFile, then -C, -V,
// --export, --treemap, --combine and the path. "" when all answer.
QString SilentNamedFile(platform::ProbeSession& probe, const CommandOptions& options);

// The mistakes that need to know whether the run is a batch run or what its path names:
// a batch run with nothing to do, --export without a directory to walk, standard output
// asked for by two outputs (the export and the result), -V- without --format. "" when
// there is none.
QString RunMistake(platform::ProbeSession& probe, const CommandOptions& options, bool batch);

// The two lines a usage error is told with on standard error.
QString UsageErrorText(const QString& mistake);
// Tells the mistake of the command line (RunMistake) on standard error; true when there is
// one: the run must not start, and the program ends with status 2.
bool TellRunMistake(platform::ProbeSession& probe, const CommandOptions& options, bool batch);

enum class PathKind { Nothing, ResultsFile, Directory, StandardInput, Silent };
// Standard input for "-"; a results file when the path is longer than 4 characters and
// ends in ".QMF" (any case); else a directory when it names an existing one ("/" and every
// mount point are); else Silent when its file system does not answer in time (asked
// through the file-system probe); else a results file when it names a disk usage export
// of ncdu or gdu, whatever its name (told by its first bytes); else nothing.
PathKind KindOfPath(platform::ProbeSession& probe, const QString& path);

}  // namespace command_run
