/*
 * Settles how the program behaves with nobody at a screen, and answers the two requests that need
 * no run at all, usage and version. The environment variable QT_QPA_PLATFORM ties the first part
 * together: ChooseOffscreenWithoutDisplay may write it, BatchByEnvironment reads it, and
 * KeepStandardErrorForMessages acts on that reading, so they must be called in this order.
 * PrintInfoText works apart from them on the raw arguments: InfoText picks the text, and only a
 * text found is printed.
 */
#include "command_run/batch_mode.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace command_run {

// One display variable that holds something is enough to leave the platform to Qt, and a platform
// named by the user is kept, whichever it is. With DISPLAY=:0 nothing is written; with all three
// unset, QT_QPA_PLATFORM becomes offscreen for this process and for children that inherit its
// environment.
void ChooseOffscreenWithoutDisplay() {
    // A variable set to nothing counts like one not set, so an empty DISPLAY also leads to batch
    // mode when the other two are empty.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Reads the environment anew at each call instead of keeping an answer, so a call made before
// ChooseOffscreenWithoutDisplay can say false where a later one says true.
bool BatchByEnvironment() {
    // Only the beginning is compared, since Qt lets options follow a platform's name after a
    // colon; offscreen with such options still counts as batch mode. An unset variable gives an
    // empty array, and so false.
    return qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
}

namespace {
// Qt's own messages in a batch run: only one it cannot go on after is said, as an error of
// the program; the others (an inotify watch refused, no runtime folder, qErrnoWarning's
// criticals among them) are of no use to whoever reads the run's errors.
void WordFatalOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // This handler stands in place of Qt's own, so a message that is dropped here is written
    // nowhere else.
    if (type != QtFatalMsg) return;
    // Line breaks become blanks to keep one message on one line: "a", a break and "b" give "Error:
    // a b". The replacing is done on a copy, since text is const and replace changes the string it
    // is called on.
    std::fprintf(stderr, "Error: %s\n", qUtf8Printable(QString(text).replace('\n', ' ')));
    // Qt ends the process once the handler returns from a fatal message, so the text is pushed out
    // now.
    std::fflush(stderr);
}
}  // namespace

// An interactive run keeps Qt's own handler and sees its messages unchanged. The one installed
// here holds for the whole process and may be called from several threads, so it should go on
// keeping no state.
void KeepStandardErrorForMessages() {
    if (BatchByEnvironment()) qInstallMessageHandler(WordFatalOnly);
}

// The version macro is joined to the literals around it when the program is compiled, so the build
// has to define it as a quoted string; a bare number would not compile.
QString VersionText() {
    // The line break at the end belongs to the text, since PrintInfoText adds none.
    return QStringLiteral("Quillmere " QUILLMERE_VERSION "\n");
}

// The text is fixed and not put together from the switches that the command line reader knows. A
// switch added, renamed or given another range there has to be written here by hand too, the upper
// limits of --threads and --largest-files among them, which the reader takes from constants.
QString UsageText() {
    // The pieces are joined into one literal, and a line ends only where a piece has its own line
    // break: "the letter may " and "be" are two pieces but print as one line. The text goes to
    // fputs and is not used as a format, so a percent sign in it would need no doubling.
    return QStringLiteral(
        "Usage: quillmere [OPTION]... [PATH]\n"
        "Shows where the space on a drive goes. PATH is a directory to total (\"/\" or any mount\n"
        "point totals a whole drive), a results file ending in \".qmf\" to open, an export of\n"
        "ncdu or gdu (ncdu -o, gdu -o; plain or gzip-compressed, any name) to open, or \"-\" for\n"
        "such an export on standard input. One path at most: quote a path that holds blanks.\n"
        "-C takes exports too.\n"
        "\n"
        "Switches begin with \"-\" (an argument beginning with \"/\" is a path); the letter may "
        "be\n"
        "a small one and its value is attached (-L4096, -V/tmp/x.qmf). A long option takes its\n"
        "value after \"=\" or as the next argument. \"--\" ends the options. Later switches\n"
        "override earlier ones.\n"
        "  -0 -1 -2 -3        --decimals=N      decimals shown with KB, MB and GB\n"
        "  -A -S -F           --sort=name|size|files\n"
        "  -B -K -M -G        --units=bytes|kb|mb|gb\n"
        "  -OSIZE             --only-over=SIZE  only list directories over SIZE (e.g. -O10M)\n"
        "  -LSIZE             --cluster-size=SIZE  assume this cluster size (e.g. -L4096, -L4K;\n"
        "                                       0 counts exact sizes)\n"
        "                     --disk-usage      count the space on disk instead, as du does\n"
        "                                       (\"Space on disk\"): blocks of files and\n"
        "                                       directories, hard links once; -L is unused\n"
        "  -T -E              --detect-by=test-file|file-system\n"
        "                                       detect the cluster size by a test file, or\n"
        "                                       from the file system\n"
        "  -U                 --detect          detect the cluster size now (of PATH's drive)\n"
        "                                       and on every drive change\n"
        "  -N                 --unchanged       comparison: include unchanged directories\n"
        "  -I[SIZE]           --increases[=SIZE]  comparison: include increases (over SIZE)\n"
        "  -D[SIZE]           --decreases[=SIZE]  comparison: include decreases (over SIZE)\n"
        "                                       (-N, -I, -D: the kinds not named are left out)\n"
        "  -CFILE             --compare=FILE    compare: once, FILE with the present state of\n"
        "                                       its directory; twice, the first FILE with the\n"
        "                                       second (a third is ignored)\n"
        "  -VFILE             --save=FILE, --output=FILE\n"
        "                                       write the result to FILE instead of showing it\n"
        "                                       (\"-\": standard output, with --format)\n"
        "                     --format=text|csv|json\n"
        "                                       write the listing in this format instead of a\n"
        "                                       results file (to standard output unless -V or\n"
        "                                       --output names a file)\n"
        "                     --max-depth=N     list the directories down to N levels below\n"
        "                                       PATH (0: PATH alone), their totals whole\n"
        "  -H                 --human-readable  text listing sizes as du -h writes them\n"
        "                                       (1.5K, 23M, 4.0G)\n"
        "                     --largest-files=N find and list the N largest files too, with\n"
        "                                       their sizes as counted (N up to 100000)\n"
        "                     --by-owner        find and list each user's files and size too\n"
        "                     --by-age          find and list the files and size last modified\n"
        "                                       under a day, a week, 30 days, a year ago and\n"
        "                                       before, and each directory's newest file\n"
        "                     --threads=N       read with N threads besides the walk's own\n"
        "                                       (0 to 64); without it, as many as keep the\n"
        "                                       processors busy, and more, up to 64, while\n"
        "                                       they wait for the file system\n"
        "                     --export=FILE     write the walk of PATH as an ncdu export\n"
        "                                       (\"-\": standard output), for ncdu -f and gdu -f\n"
        "                     --treemap=FILE    draw the result as a treemap: an SVG picture\n"
        "                                       (FILE ends in .svg; \"-\": standard output)\n"
        "                                       or a PNG one (FILE ends in .png)\n"
        "                     --exclude=PATTERN leave out what PATTERN matches: a shell pattern\n"
        "                                       on a name, or, with a \"/\", on the path below\n"
        "                                       PATH; may be given more than once\n"
        "                     --exclude-from=FILE  the patterns of FILE, one a line\n"
        "                     --combine=TOP.qmf SUB.qmf...\n"
        "                                       put each SUB result (a subtree walked apart)\n"
        "                                       into TOP at the directory of its path, and\n"
        "                                       total again\n"
        "                     --progress, --no-progress\n"
        "                                       show the progress of a walk or of a read on\n"
        "                                       standard error (one line, once it lasts half\n"
        "                                       a second), or not; by default only on a\n"
        "                                       terminal\n"
        "  -P                 --print           print the result and close its window\n"
        "                                       (QUILLMERE_PRINT_TO=FILE.pdf prints to a PDF)\n"
        "  -X                 --exit            exit once the result has been shown, saved or\n"
        "                                       printed\n"
        "  -Z                 --no-cancel       no working Cancel button while totalling\n"
        "  -?                 --help-window     open the help\n"
        "                     --help            show this text and exit\n"
        "                     --version         show the version and exit\n"
        "\n"
        "Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, QT_QPA_PLATFORM not set),\n"
        "or with QT_QPA_PLATFORM=offscreen, the program runs in batch mode: every message is\n"
        "written to standard error as \"Kind: text\" and answered at once (OK, or No to a\n"
        "question), a run that names no output (-V, -P, --format, --export, --treemap)\n"
        "writes the text listing to standard output, the results window closes after it has\n"
        "been drawn (and printed, with -P), and the program ends when the run is over, as if\n"
        "-X had been given.\n"
        "A batch run ends with a note naming the directories that could not be read (they\n"
        "count as empty).\n"
        "Unknown one-letter switches are ignored, with a note in batch mode.\n"
        "\n"
        "Exit status: 0 when all went well; 1 when a warning or an error was shown; 2 for a\n"
        "mistake in the command line (an unknown long option, a value that cannot be used,\n"
        "more than one path, two outputs to standard output, a batch run with nothing to do),\n"
        "told on standard error.\n"
        "\n"
        "Examples:\n"
        "  quillmere -L4096 -V/tmp/home.qmf -X /home/me             walk and save\n"
        "  quillmere /tmp/home.qmf -V/tmp/copy.qmf -X               open and save again\n"
        "  quillmere -C/tmp/old.qmf -C/tmp/new.qmf -V/tmp/diff.qmf -X   compare two files\n"
        "  quillmere -C/tmp/old.qmf -V/tmp/diff.qmf -X              compare a file with the disk\n"
        "  quillmere -L4096 -C/var/du/mon.json -C/var/du/tue.json.gz -V/tmp/grew.qmf -X\n"
        "                                                        compare two ncdu exports\n"
        "  quillmere --format=json --exclude=.snapshot /srv | jq '.directories[0]'\n"
        "  quillmere --export=- /home | ncdu -f -                   browse the walk in ncdu\n"
        "  ncdu -o- -x /home | quillmere --format=csv -           read an export from a pipe\n"
        "  quillmere --combine=/tmp/top.qmf /tmp/a.qmf /tmp/b.qmf -V/tmp/all.qmf -X\n"
        "                                                        put subtrees together\n"
        "  quillmere -C/var/du/last.qmf -I10M --format=text /home   what grew by over 10 MB\n"
        "  quillmere --disk-usage --max-depth=1 -H /srv             as du -h --max-depth=1\n"
        "  quillmere --largest-files=20 --by-owner --max-depth=0 /home  whose, and the biggest\n"
        "  QUILLMERE_PRINT_TO=/tmp/r.pdf quillmere -K -2 -P -X /home/me   print to a PDF\n");
}

// Goes through the raw arguments as main gets them, so it needs no application object. The first
// of the two options decides: "--version --help" gives the version. The comparison is exact, so
// --help=x is not taken here and is left to the reading of the command line.
std::optional<QString> InfoText(int argc, char** argv) {
    // Starts at 1, past the program's name. The count is tested before the argument is compared,
    // which keeps strcmp off the null pointer at argv[argc]. What follows a "--" is a path, so "--
    // --help" asks for nothing here.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) return UsageText();
        if (std::strcmp(argv[i], "--version") == 0) return VersionText();
    }
    // No value, rather than an empty string, is what tells the caller that neither was asked for.
    return std::nullopt;
}

bool PrintInfoText(int argc, char** argv) {
    const std::optional<QString> text = InfoText(argc, argv);
    // The bytes behind qUtf8Printable last only to the end of the statement, so they are made and
    // printed in the same one.
    if (text) std::fputs(qUtf8Printable(*text), stdout);
    // Tells whether a text was asked for, not whether writing it went well.
    return text.has_value();
}

}  // namespace command_run
