#include "results_file/dialog_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace results_file {

QString InitialDialogFolder() {
    const QString program = QCoreApplication::applicationDirPath();
    const QFileInfo info(program);
    return !program.isEmpty() && info.isDir() && info.isWritable() ? program : QDir::homePath();
}

}  // namespace results_file
