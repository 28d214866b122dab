/*
 * Decides how the program behaves without a display and produces the texts for --help and
 * --version. The platform choice is passed on through the QT_QPA_PLATFORM variable:
 * ChooseOffscreenWithoutDisplay may set it, and KeepStandardErrorForMessages reads it, so the
 * first has to run before the second, and before the application object is constructed.
 * OnOffscreenPlatform asks Qt itself and so gives its answer once that object exists.
 * PrintInfoText works on the raw arguments and needs no application object.
 */
#include "app/batch_mode.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace app {

// An empty variable counts as unset. One display variable with a value is enough to leave the
// platform to Qt, and so is a QT_QPA_PLATFORM chosen by the user.
void ChooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Compares the name of the platform Qt has loaded, not the environment variable, so it also holds
// when the platform was chosen by other means.
bool OnOffscreenPlatform() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

namespace {
// Qt's own messages in a batch run: only one it cannot go on after is said, as an error of
// the program; the others (an inotify watch refused, no runtime folder, qErrnoWarning's
// criticals among them) are of no use to whoever reads the run's errors.
void WordFatalOnly(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Warnings, criticals, debug and info messages end here without a trace.
    if (type != QtFatalMsg) return;
    // The text is copied because replace changes a string in place. Line breaks become spaces so
    // that one message stays one line, in the "Kind: text" form the usage text promises.
    std::fprintf(stderr, "Error: %s\n", qUtf8Printable(QString(text).replace('\n', ' ')));
    // Qt ends the process after a fatal message, so the line is pushed out before the handler
    // returns.
    std::fflush(stderr);
}
}  // namespace

void KeepStandardErrorForMessages() {
    // Tests the start of the value, because Qt allows options after a platform name, as in
    // "offscreen:key=value". In a run with a window Qt's default handler stays in place.
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen")) qInstallMessageHandler(WordFatalOnly);
}

QString VersionText() {
    // The version is joined to the text by the compiler, so QUILLMERE_VERSION has to be defined as
    // a string literal.
    return QStringLiteral("Quillmere " QUILLMERE_VERSION "\n");
}

// The switches described here are carried out by ReadOne and ReadCommandLine in command_line.cpp;
// a letter or a rule changed there has to be changed here too.
QString UsageText() {
    return QStringLiteral(
        "Usage: quillmere [SWITCH]... [PATH]\n"
        "Shows where the space on a drive goes. PATH is a directory to total (\"/\" or any mount\n"
        "point totals a whole drive), a results file ending in \".qmf\" to open, or an export of\n"
        "ncdu or gdu (ncdu -o, gdu -o; plain or gzip-compressed, any name) to open; arguments\n"
        "that are not switches are joined with one space into PATH. -C takes exports too.\n"
        "\n"
        "Switches begin with \"-\" (an argument beginning with \"/\" is a path); the letter may "
        "be\n"
        "a small one. Later switches override earlier ones.\n"
        "  -0 -1 -2 -3   decimals shown with KB, MB and GB\n"
        "  -A -S -F      sort by name, by size, by number of files\n"
        "  -B -K -M -G   show sizes in bytes, KB, MB, GB\n"
        "  -OSIZE        only list directories over SIZE (e.g. -O10M)\n"
        "  -LSIZE        assume this cluster size (e.g. -L4096, -L4K; 0 counts exact sizes)\n"
        "  --disk-usage  count the space on disk instead, as du does (\"Space on disk\"):\n"
        "                blocks of files and directories, hard links once; -L is unused\n"
        "  -T -E         detect the cluster size by a test file, or from the file system\n"
        "  -U            detect the cluster size now and on every drive change\n"
        "  -N            comparison: include directories with unchanged size\n"
        "  -I[SIZE]      comparison: include increases (only those over SIZE)\n"
        "  -D[SIZE]      comparison: include decreases (only those over SIZE)\n"
        "                (-N, -I, -D: the kinds not named are left out)\n"
        "  -CFILE        compare: once, FILE with the present state of its directory;\n"
        "                twice, the first FILE with the second (a third is ignored)\n"
        "  -VFILE        save the result to FILE instead of showing it\n"
        "  -P            print the result and close its window (QUILLMERE_PRINT_TO=FILE.pdf\n"
        "                prints to a PDF file instead of the default printer)\n"
        "  -X            exit once the result has been shown, saved or printed\n"
        "  -Z            no working Cancel button while totalling\n"
        "  -?            open the help\n"
        "  --help        show this text and exit\n"
        "  --version     show the version and exit\n"
        "\n"
        "Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, QT_QPA_PLATFORM not set),\n"
        "or with QT_QPA_PLATFORM=offscreen, the program runs in batch mode: every message is\n"
        "written to standard error as \"Kind: text\" and answered at once (OK, or No to a\n"
        "question), the results window closes after it has been drawn (and printed, with -P),\n"
        "and the program ends when the run is over, as if -X had been given. The exit status\n"
        "is 1 when a warning or an error was shown, else 0.\n"
        "\n"
        "Examples:\n"
        "  quillmere -L4096 -V/tmp/home.qmf -X /home/me             walk and save\n"
        "  quillmere /tmp/home.qmf -V/tmp/copy.qmf -X               open and save again\n"
        "  quillmere -C/tmp/old.qmf -C/tmp/new.qmf -V/tmp/diff.qmf -X   compare two files\n"
        "  quillmere -C/tmp/old.qmf -V/tmp/diff.qmf -X              compare a file with the disk\n"
        "  quillmere -L4096 -C/var/du/mon.json -C/var/du/tue.json.gz -V/tmp/grew.qmf -X\n"
        "                                                        compare two ncdu exports\n"
        "  QUILLMERE_PRINT_TO=/tmp/r.pdf quillmere -K -2 -P -X /home/me   print to a PDF\n");
}

// Prints the text for the first --help or --version found and returns true, which tells the caller
// that the request is answered; false means that nothing was printed. Later arguments are not
// looked at: "-X --version --help" prints the version.
bool PrintInfoText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0;
        // The match is exact and minds the case, so "--Help" is passed over and left to the switch
        // reader, which ignores it.
        if (!help && std::strcmp(argv[i], "--version") != 0) continue;
        std::fputs(qUtf8Printable(help ? UsageText() : VersionText()), stdout);
        return true;
    }
    return false;
}

}  // namespace app
