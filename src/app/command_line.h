#pragma once
// The command line without the window: which arguments are switches, the path the plain
// arguments make, and what kind of thing that path names. The main window applies the
// switches to its controls (TQuillmereForm::ApplySwitch) and runs the path.

#include <QString>
#include <QStringList>

namespace app {

struct CommandLine {
    QStringList Switches;  // in argument order, each without its leading "-"
    QString Path;          // the plain arguments joined with one space
};

// An argument beginning with "-" is a switch (a lone "-" is dropped); any other argument,
// one beginning with "/" included, is part of the path.
CommandLine SplitCommandLine(const QStringList& arguments);

// One switch: its letter in capitals (0 for an empty text) and its value, the text after
// the letter. Values of the size switches O, L, I and D are in capitals; file names
// (C, V) keep their case.
struct CommandSwitch {
    char Letter = 0;
    QString Value;
};
CommandSwitch ReadSwitch(const QString& text);

enum class PathKind { Nothing, ResultsFile, Directory };
// A results file when the path is longer than 4 characters and ends in ".QMF" (any case);
// else a directory when it names an existing one ("/" and every mount point are); else
// nothing.
PathKind KindOfPath(const QString& path);

}  // namespace app
