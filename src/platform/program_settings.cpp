#include "platform/program_settings.h"

namespace platform {

QSettings ProgramSettings() {
    return QSettings(QStringLiteral("quillmere"), QStringLiteral("quillmere"));
}

}  // namespace platform
