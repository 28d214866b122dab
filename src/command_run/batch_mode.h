#pragma once
// Runs without a user: the offscreen platform when there is no display, the usage and
// version texts, and the end of a batch run.

#include <QString>
#include <optional>

namespace command_run {

// Chooses Qt's offscreen platform when neither DISPLAY nor WAYLAND_DISPLAY is set and
// QT_QPA_PLATFORM does not name a platform. Call before the application object exists.
void ChooseOffscreenWithoutDisplay();
// Whether the program runs on the offscreen platform (chosen so or by QT_QPA_PLATFORM),
// as the environment says: then it runs in batch mode. Call after
// ChooseOffscreenWithoutDisplay.
bool BatchByEnvironment();
// On the offscreen platform (QT_QPA_PLATFORM), Qt's own messages about that platform and
// the session (no raise(), no XDG_RUNTIME_DIR, an inotify watch refused) would mix with
// the "Kind: text" lines on standard error: they are dropped, but a fatal one, which is
// written as "Error: text". Call after ChooseOffscreenWithoutDisplay, before the
// application object exists.
void KeepStandardErrorForMessages();

QString UsageText();
QString VersionText();
// The text "--help" or "--version" among the arguments asks for; nullopt when neither is.
std::optional<QString> InfoText(int argc, char** argv);
// "--help" or "--version" among the arguments: prints that text to standard output and
// returns true (the program then ends with status 0, needing no display).
bool PrintInfoText(int argc, char** argv);

}  // namespace command_run
