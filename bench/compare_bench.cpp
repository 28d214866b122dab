// Times the paths of a large result in one process and gives the peak memory of each:
//   compare_bench [COUNT] [KEEP_DIR] [FANOUT] [make]
// A breadth-first table of COUNT directories (default 1,000,000), FANOUT subdirectories to
// a directory (default 100; COUNT: one directory holding all others) is sorted, saved, opened,
// compared with itself and with a later result (every 50th directory renamed, every size
// changed), as "Compare 2 Saved Files" does. KEEP_DIR, when given, keeps the saved file
// there (earlier.QMF), so that a whole run of the program can open and show it. With "make",
// it only writes both results there (earlier.QMF and later.QMF, each with its 1,000 largest
// files) and times nothing.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "platform/regional.h"
#include "platform/services.h"
#include "results_file/compare_run.h"
#include "results_file/results_file.h"
#include "tally/roll_up.h"
#include "tally/sort_dirs.h"

namespace {

using Clock = std::chrono::steady_clock;

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

// Lets the next peak be measured from here: the peak falls back to what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A breadth-first table of `count` directories, `fanout` subdirectories to a directory,
// rolled up as a walk leaves it.
void BuildResult(tally::DirectoryResult& r, std::int32_t count, std::int32_t fanout, bool later) {
    std::mt19937 rng(later ? 2 : 1);
    std::mt19937 names(3);  // the same names in both results
    r.FreeDirRecords();
    r.SetResultPath("/bench/");
    r.SetResultTime(later ? 738001.5 : 738000.5);
    r.SetFreeSpace(tally::SizeValue::Narrow(later ? 5e11L : 6e11L));
    r.ResetShape();
    std::int32_t next = 1;
    for (std::int32_t i = 0; i < count; ++i) {
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec.Level = i == 0 ? 1 : static_cast<std::int16_t>(r.Record((i - 1) / fanout).Level + 1);
        r.NoteLevel(rec.Level);
        std::string name = i == 0 ? "" : "dir" + std::to_string(names() % 100000);
        if (later && i % 50 == 0 && i > 0) name += "-renamed";
        r.SetName(rec, name);
        rec.OwnFiles = static_cast<std::int32_t>(rng() % 40);
        rec.OwnSize = tally::SizeValue::Narrow(static_cast<tally::Extended>(rng() % 1000000));
        rec.FirstChild = next;
        next =
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{next} + fanout, count));
        rec.LastChild = next - 1;
    }
    tally::ResetTotals(r);
    tally::RollUp(r);
}

// The largest files of a result made by BuildResult: one of each of the first directories.
tally::FileFacts LargestFiles(const tally::DirectoryResult& r, bool later) {
    tally::FileFacts facts;
    facts.Asked.LargestFiles = 1000;
    for (std::int32_t i = 1; i <= std::min(r.LastIndex(), 1000); ++i) {
        const auto bytes = static_cast<std::int64_t>(r.Record(i).OwnSize.Widen()) + (later ? 7 : 0);
        facts.Largest.push_back({bytes, std::string(r.Record(i).Name.View()) + "/big.dat"});
    }
    std::sort(facts.Largest.begin(), facts.Largest.end(),
              [](const tally::LargeFile& a, const tally::LargeFile& b) {
                  return tally::LargerFile(a, b);
              });
    return facts;
}

// The bytes the table's name store holds for the names: a length byte and the bytes.
double NameBytes(const tally::DirectoryResult& r) {
    double bytes = 0;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const std::size_t n = r.Record(i).Name.View().size();
        if (n > 0) bytes += static_cast<double>(n) + 1;
    }
    return bytes;
}

// Runs one path, prints its time and peak memory; false when the path failed.
bool Stage(const char* what, std::int32_t count, long baseKb, const std::function<bool()>& run) {
    ResetPeak();
    const auto start = Clock::now();
    const bool done = run();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long peakKb = StatusKb("VmHWM");
    std::printf("  %-28s %8.2f s %10.1f MB %8.1f B/record\n", what, seconds, peakKb / 1024.0,
                (peakKb - baseKb) * 1024.0 / count);
    if (!done) std::fprintf(stderr, "compare_bench: %s failed\n", what);
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::int32_t count = argc > 1 ? std::stoi(argv[1]) : 1000000;
    QTemporaryDir temporary;
    const QDir dir(argc > 2 && *argv[2] ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    const std::int32_t fanout = argc > 3 ? std::stoi(argv[3]) : 100;
    const QString earlier = dir.filePath(QStringLiteral("earlier.QMF"));
    const QString later = dir.filePath(QStringLiteral("later.QMF"));
    const long baseKb = StatusKb("VmRSS");  // the process before any table

    const bool makeOnly = argc > 4 && std::string(argv[4]) == "make";

    const platform::RegionalSettings regional = platform::SystemRegional();
    platform::NoDesktop desktop;
    platform::NoDialogs dialogs;
    platform::BatchResponder boxes;  // a failure is told on standard error
    platform::ProbeSession probe;
    const platform::Services services{regional, desktop, dialogs, boxes, probe};
    tally::DirectoryResult r;
    BuildResult(r, count, fanout, true);
    if (makeOnly) r.SetFacts(LargestFiles(r, true));
    const bool savedLater =
        results_file::WriteResultsFile(services, r, later) == tally::Outcome::Done;
    BuildResult(r, count, fanout, false);
    if (makeOnly) {
        r.SetFacts(LargestFiles(r, false));
        return savedLater &&
                       results_file::WriteResultsFile(services, r, earlier) == tally::Outcome::Done
                   ? 0
                   : 1;
    }
    const double names = NameBytes(r);
    std::printf(
        "%d directories, %d to a directory; names %.1f B/record; the process before the table %.1f "
        "MB\n",
        count, fanout, names / count, baseKb / 1024.0);
    std::printf("  %-28s %10s %13s %17s\n", "path", "time", "peak", "peak - before");
    std::printf("  %-28s %10s %13.1f MB %8.1f B/record\n", "built (rolled up)", "-",
                StatusKb("VmRSS") / 1024.0, (StatusKb("VmRSS") - baseKb) * 1024.0 / count);

    const auto compare = [&](const QString& file2) {
        results_file::CompareRequest request;
        request.FromCommandLine = true;
        request.File1 = earlier;
        request.File2 = file2;
        request.Sort = tally::SortKey::Size;
        return results_file::RunComparison(r, request, {}, services) == tally::Outcome::Done;
    };
    const bool done =
        savedLater &&
        Stage("sort by size", count, baseKb,
              [&] {
                  tally::SortDirs(r, tally::SortKey::Size);
                  return true;
              }) &&
        Stage("save", count, baseKb,
              [&] {
                  return results_file::WriteResultsFile(services, r, earlier) ==
                         tally::Outcome::Done;
              }) &&
        Stage("open", count, baseKb,
              [&] {
                  return results_file::ReadResultsFile(services, r, earlier) ==
                         tally::Outcome::Done;
              }) &&
        Stage("sort by name", count, baseKb,
              [&] {
                  tally::SortDirs(r, tally::SortKey::Name);
                  return true;
              }) &&
        Stage("compare with itself", count, baseKb, [&] { return compare(earlier); }) &&
        Stage("compare with the later", count, baseKb, [&] { return compare(later); });
    if (!done) return 1;
    std::printf("  in the comparison with the later result %d directories (%d listed)\n",
                r.LastIndex() + 1, tally::ListedCount(r));
    return 0;
}
