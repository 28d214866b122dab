#pragma once
// The help contexts: where the help opens for each window, page and field (F1, the Help
// buttons of the program and of the dialogs it shows).

namespace platform::help {

inline constexpr int kMainWindow = 10001;   // also the command line's "-?"
inline constexpr int kOptions1 = 10002;     // the "Options 1" page
inline constexpr int kValueFields = 10003;  // the size fields of the pages and Graph Values
inline constexpr int kOptions2 = 10004;
inline constexpr int kCompare = 10005;
inline constexpr int kResultsWindow = 10006;
inline constexpr int kFontDialog = 10007;
inline constexpr int kColorDialog = 10008;
inline constexpr int kOpenDialog = 10009;
inline constexpr int kSaveDialog = 10010;
inline constexpr int kPrintOptions = 10011;  // also the printer set-up
inline constexpr int kGraphValues = 10012;
inline constexpr int kExplorerLink = 10020;  // the message of the Explorer link button
inline constexpr int kSetup = 10023;

}  // namespace platform::help
