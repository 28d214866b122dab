// The results file reader on any bytes: a refusal or a table that forms a tree, rolled up,
// never a fault of memory or of arithmetic. The first bytes decide, as in the program,
// whether the file is read as a .QMF file or as an ncdu or gdu export.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/services.h"
#include "results_file/results_file.h"
#include "tally/row_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString file = fuzz_support::InputFile(data, size, ".QMF");
    const platform::RegionalSettings regional = platform::SystemRegional();
    platform::NoDesktop desktop;
    platform::NoDialogs dialogs;
    // A refusal is an outcome, not a finding: its box is kept, not shown.
    platform::HeldMessages refusals;
    platform::ProbeSession probe;
    tally::DirectoryResult r;
    if (results_file::ReadResultsFile({regional, desktop, dialogs, refusals, probe}, r, file) ==
        tally::Outcome::Done) {
        // Every row the window would list can be reached.
        tally::ForEachListedRow(r, [](const tally::TDirRecord&) {});
        fuzz_support::CheckRowPaths(r);
    }
    return 0;
}
