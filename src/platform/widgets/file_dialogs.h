#pragma once
// Open and save dialogs with the system's properties. Filters are written the system's way,
// "Description|pattern[|Description|pattern...]", patterns separated by ";".

#include <QString>
#include <QStringList>

#include "platform/widgets/shown_dialogs.h"

namespace platform {

enum FileDialogOption {
    kOverwritePrompt = 1,
    kHideReadOnly = 2,
    kShowHelp = 4,
    kPathMustExist = 8,
    kFileMustExist = 16,
};

struct FileDialogProperties {
    QString Title;
    QString Filter;
    QString DefaultExt;  // appended (with a dot) to a name typed without an extension
    QString InitialDir;
    QString FileName;  // preset before, the chosen file after a confirmed answer
    int Options = 0;   // FileDialogOption flags
    int HelpContext = 0;
};

// "Directory Files (*.QMF)|*.QMF" as Qt's name filters: {"Directory Files (*.QMF)"}.
QStringList QtNameFilters(const QString& filter);

class OpenDialog : public FileDialogProperties {
public:
    DialogAnswer<QString> Show(QWidget* parent, Desktop& desktop, MessageResponder& boxes) const;
    void Accept(const QString& fileName) { FileName = fileName; }
};

class SaveDialog : public FileDialogProperties {
public:
    DialogAnswer<QString> Show(QWidget* parent, Desktop& desktop, MessageResponder& boxes) const;
    void Accept(const QString& fileName) { FileName = fileName; }
};

}  // namespace platform
