// Compares two results of about a million directories each, as "Compare 2 Saved Files"
// does, and prints how long saving, opening and comparing took:  compare_bench [COUNT]
// The later result has every 50th directory renamed and every size changed.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "tally/roll_up.h"
#include "tally/sort_dirs.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A breadth-first table of `count` directories, 100 subdirectories to a directory,
// rolled up and sorted by size as a walk leaves it.
void BuildResult(tally::DirectoryResult& r, std::int32_t count, bool later) {
    std::mt19937 rng(later ? 2 : 1);
    std::mt19937 names(3);  // the same names in both results
    r.FreeDirRecords();
    r.Header.ResultPath = "/bench/";
    r.Header.ResultTime = later ? 738001.5 : 738000.5;
    r.Header.FreeSpace = tally::SizeValue::Narrow(later ? 5e11L : 6e11L);
    r.Header.MaxLevel = 1;
    r.Header.GraphMax = r.Header.GraphMin = {};
    std::int32_t next = 1;
    for (std::int32_t i = 0; i < count; ++i) {
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec.Level = i == 0 ? 1 : static_cast<std::int16_t>(r.Record((i - 1) / 100).Level + 1);
        r.Header.MaxLevel = std::max(r.Header.MaxLevel, rec.Level);
        std::string name = i == 0 ? "" : "dir" + std::to_string(names() % 100000);
        if (later && i % 50 == 0 && i > 0) name += "-renamed";
        r.SetName(rec, name);
        rec.OwnFiles = static_cast<std::int32_t>(rng() % 40);
        rec.OwnSize = tally::SizeValue::Narrow(static_cast<tally::Extended>(rng() % 1000000));
        rec.FirstChild = next;
        next = std::min(next + 100, count);
        rec.LastChild = next - 1;
    }
    tally::ResetTotals(r);
    tally::RollUp(r);
    tally::SortDirs(r, tally::SortKey::Size);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::int32_t count = argc > 1 ? std::stoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString earlier = dir.filePath("earlier.QMF");
    const QString later = dir.filePath("later.QMF");

    tally::DirectoryResult r;
    BuildResult(r, count, false);
    auto start = Clock::now();
    const bool saved = results_file::WriteResultsFile(r, earlier) == tally::Outcome::Done;
    const double save = SecondsSince(start);
    BuildResult(r, count, true);
    const bool savedLater = results_file::WriteResultsFile(r, later) == tally::Outcome::Done;

    start = Clock::now();
    const bool opened = results_file::ReadResultsFile(r, earlier) == tally::Outcome::Done;
    const double open = SecondsSince(start);
    if (!saved || !savedLater || !opened) {
        std::fprintf(stderr, "compare_bench: a results file could not be saved or opened\n");
        return 1;
    }

    results_file::CompareRequest request;
    request.FromCommandLine = true;
    request.File1 = earlier;
    request.File2 = later;
    start = Clock::now();
    const bool compared = results_file::RunComparison(r, request, {}) == tally::Outcome::Done;
    const double compare = SecondsSince(start);
    if (!compared) {
        std::fprintf(stderr, "compare_bench: the comparison stopped\n");
        return 1;
    }
    std::printf("directories per result %d, in the comparison %d (%d listed)\n", count,
                r.LastIndex() + 1, tally::ListedCount(r));
    std::printf("save %.2f s, open %.2f s, compare (two opens, merge, rebuild, sort) %.2f s\n",
                save, open, compare);
    return 0;
}
