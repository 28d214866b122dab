// Walks a directory as the program does, without a window, and prints the time taken
// and what was counted:  walk_bench DIR [CLUSTER] [SORT] [THREADS] [facts]
// CLUSTER is a size text such as 4096 or 4K (default 0), or "disk" to count the space on
// disk ("Space on disk", --disk-usage); SORT is 0 name, 1 size, 2 files
// (default 0); THREADS is the number of scan-ahead threads (default: as the program
// chooses; 0 reads on the walk's thread); "facts" finds out the 20 largest files, the
// totals per owner and the age of the data too.

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "platform/regional.h"
#include "tally/parse_size.h"
#include "tally/tree_walk.h"

namespace {

// Keeps each caption as the progress dialog's label does, shows nothing, never cancels.
class SilentLabel : public tally::WalkProgress {
public:
    void SetCaption(std::string_view text) override { caption_.assign(text); }
    void SetCaption(const tally::DirectoryCaption& caption) override { directory_ = caption; }
    void RepaintNow() override {}
    bool CancelRequested() const override { return false; }

private:
    std::string caption_;
    tally::DirectoryCaption directory_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: walk_bench DIR [CLUSTER] [SORT] [THREADS] [facts]\n");
        return 2;
    }
    platform::BatchResponder boxes;  // a failure is told on standard error
    platform::ProbeSession probe;
    tally::DirectoryResult result;
    tally::Counting counting;
    counting.SpaceOnDisk = argc > 2 && std::string(argv[2]) == "disk";
    if (argc > 2 && !counting.SpaceOnDisk &&
        !tally::ParseSizeText(QString::fromLocal8Bit(argv[2]), platform::SystemRegional(),
                              counting.Cluster)) {
        std::fprintf(stderr, "walk_bench: bad cluster size %s\n", argv[2]);
        return 2;
    }
    const int sort = argc > 3 ? std::stoi(argv[3]) : 0;
    const int threads = argc > 4 && std::string(argv[4]) != "default" ? std::stoi(argv[4])
                                                                      : tally::DefaultScanThreads();
    tally::FactsAsked asked;
    if (argc > 5 && std::string(argv[5]) == "facts") asked = {20, true, true};
    SilentLabel label;
    const auto start = std::chrono::steady_clock::now();
    const tally::Outcome walked =
        tally::RunTotalling(boxes, probe, result, argv[1], counting, tally::SortKeyOfItem(sort),
                            label, threads, nullptr, nullptr, asked);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (walked != tally::Outcome::Done) return 1;
    const tally::TDirRecord& root = result.Record(0);
    std::printf("walk: %.3f s, %d directories, %d files, %.0Lf bytes\n", took.count(),
                result.LastIndex() + 1, root.TotalFiles, root.TotalSize.Widen());
    const tally::FileFacts& facts = result.Header().Facts;
    if (!facts.Largest.empty())
        std::printf("largest: %lld bytes, %s\n", static_cast<long long>(facts.Largest[0].Bytes),
                    facts.Largest[0].Path.c_str());
    if (!facts.Owners.empty())
        std::printf("owners: %zu, the first %lld files\n", facts.Owners.size(),
                    static_cast<long long>(facts.Owners[0].Count.Files));
    return 0;
}
