/*
 * Keeps the scan thread count under one settings key, checking its range on reading as well as on
 * writing.
 */
#include "app/scan_threads_setting.h"

#include "platform/program_settings.h"
#include "tally/tree_walk.h"

namespace app {

namespace {
constexpr const char* kKey = "walk/scanThreads";
}  // namespace

int SavedScanThreads() {
    bool number = false;
    // A missing or non-numeric value leaves number false, so the 0 toInt then returns is not taken
    // for a chosen zero.
    const int threads = platform::ProgramSettings().value(QLatin1String(kKey)).toInt(&number);
    return number && threads >= 0 && threads <= tally::kMostScanThreadsByWaiting
               ? threads
               : tally::kScanThreadsByWaiting;
}

void SaveScanThreads(int threads) {
    QSettings settings = platform::ProgramSettings();
    if (threads >= 0 && threads <= tally::kMostScanThreadsByWaiting) {
        settings.setValue(QLatin1String(kKey), threads);
    } else {
        settings.remove(QLatin1String(kKey));
    }
}

}  // namespace app
