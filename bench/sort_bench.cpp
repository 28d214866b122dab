// Times sorting one directory of many subdirectories by each key:
//   sort_bench [COUNT...]        (default 1000000 2000000)
// The children are named as a walk of a wide directory finds them (in no order), and their
// sizes and file counts are drawn three ways: all different, ten distinct values (most
// comparisons tie) and all equal (every comparison ties). Each key sorts a fresh table, and
// the line gives each key's time and its ratio to the name sort of the same table.

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tally/roll_up.h"
#include "tally/sort_dirs.h"

namespace {

enum class Keys { Distinct, Few, Equal };

std::uint32_t Draw(std::mt19937& rng, Keys keys) {
    if (keys == Keys::Equal) return 0;
    return keys == Keys::Few ? rng() % 10 : rng() % 1000000;
}

// The start directory and count children below it, in the order of a random permutation.
void BuildResult(tally::DirectoryResult& r, std::int32_t count, Keys keys) {
    std::mt19937 rng(1);
    r.FreeDirRecords();
    r.SetResultPath("/bench/");
    tally::TDirRecord& root = *r.GetDirRecord(0);
    root = {};
    root.Parent = -1;
    root.Level = 1;
    root.FirstChild = 1;
    root.LastChild = count;
    r.SetName(root, "");
    for (std::int32_t i = 1; i <= count; ++i) {
        tally::TDirRecord& rec = *r.GetDirRecord(i);
        rec = {};
        rec.Parent = 0;
        rec.Level = 2;
        rec.FirstChild = count + 1;
        rec.LastChild = count;
        // Names as make_tree gives them, in the hash order a directory read returns.
        std::string name = "d";
        name += std::to_string((std::uint64_t{rng()} * 2654435761u) % 100000000);
        r.SetName(rec, name);
        rec.OwnFiles = static_cast<std::int32_t>(Draw(rng, keys));
        rec.OwnSize = tally::SizeValue::Narrow(static_cast<tally::Extended>(Draw(rng, keys)));
    }
    tally::ResetTotals(r);
    tally::RollUp(r);
}

double SortSeconds(std::int32_t count, Keys keys, tally::SortKey key) {
    tally::DirectoryResult r;
    BuildResult(r, count, keys);
    const auto start = std::chrono::steady_clock::now();
    tally::SortDirs(r, key);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::printf("%10s %-9s %8s %8s %8s %7s %7s\n", "children", "keys", "name s", "size s",
                "files s", "size/n", "files/n");
    const char* const kKeys[] = {"distinct", "ten", "equal"};
    std::vector<std::int32_t> counts;
    for (int a = 1; a < argc; ++a) counts.push_back(std::stoi(argv[a]));
    if (counts.empty()) counts = {1000000, 2000000};
    for (const std::int32_t count : counts) {
        for (const Keys keys : {Keys::Distinct, Keys::Few, Keys::Equal}) {
            const double name = SortSeconds(count, keys, tally::SortKey::Name);
            const double size = SortSeconds(count, keys, tally::SortKey::Size);
            const double files = SortSeconds(count, keys, tally::SortKey::Files);
            std::printf("%10d %-9s %8.3f %8.3f %8.3f %7.2f %7.2f\n", count,
                        kKeys[static_cast<int>(keys)], name, size, files, size / name,
                        files / name);
        }
    }
    return 0;
}
