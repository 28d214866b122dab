/*
 * Chooses a starting folder: a program path that is empty, unwritable or no directory gives way to
 * the home directory.
 */
#include "results_file/dialog_folder.h"

#include <QDir>
#include <QFileInfo>

#include "platform/program_file.h"

namespace results_file {

QString InitialDialogFolder() {
    const QString program = platform::ProgramDirectory();
    const QFileInfo info(program);
    return !program.isEmpty() && info.isDir() && info.isWritable() ? program : QDir::homePath();
}

}  // namespace results_file
