#pragma once
// What a walk can tell about the files themselves when asked, beside the directories'
// totals: the largest files, the totals per owner and the age of the data. Sizes are as
// the walk counted them (rounded up to the cluster, or space on disk).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tally {

// What a walk is asked to find out about the files.
struct FactsAsked {
    int LargestFiles = 0;  // how many of the largest files to keep (0: none)
    bool Owners = false;
    bool Ages = false;
    bool Any() const { return LargestFiles > 0 || Owners || Ages; }
    bool operator==(const FactsAsked&) const = default;
};

// What either asks for.
FactsAsked Joined(const FactsAsked& a, const FactsAsked& b);

struct LargeFile {
    std::int64_t Bytes = 0;
    std::string Path;  // below the result's path, on-disk names, "/" between them
    bool operator==(const LargeFile&) const = default;
};

// Whether a comes before b in a list of the largest files: larger first, files of one size
// in the byte order of their paths, so that a list comes out the same however it is made.
bool LargerFile(const LargeFile& a, const LargeFile& b);
bool LargerFile(std::int64_t aBytes, std::string_view aPath, std::int64_t bBytes,
                std::string_view bPath);

struct FileCount {
    std::int64_t Files = 0;
    std::int64_t Bytes = 0;
    bool operator==(const FileCount&) const = default;
};

struct OwnerTotal {
    std::uint32_t Uid = 0;
    std::string Name;  // the user's name; empty when none was known
    FileCount Count;
    bool operator==(const OwnerTotal&) const = default;
};

// The spans of the age of the data, by the last modification before the walk began: less
// than a day, a week, 30 days, 365 days, and older (a time after the walk counts as new).
inline constexpr int kAgeSpans = 5;
inline constexpr std::array<std::int64_t, kAgeSpans - 1> kAgeSpanDays = {1, 7, 30, 365};
int AgeSpanOf(std::int64_t modified, std::int64_t now);

struct FileFacts {
    FactsAsked Asked;                // what was found out; nothing: no facts are known
    std::vector<LargeFile> Largest;  // largest first (see LargerFile), at most Asked.LargestFiles
    std::vector<OwnerTotal> Owners;  // most bytes first, then most files, then by uid
    std::array<FileCount, kAgeSpans> Ages{};  // by AgeSpanOf
    std::int64_t AgesFrom = 0;  // the time the ages are counted back from (seconds since 1970)
    bool operator==(const FileFacts&) const = default;
};

// Sorts owners the most bytes first, then the most files, then by uid.
void SortOwners(std::vector<OwnerTotal>& owners);

// The owner's name, or its uid in digits when no name is known.
std::string OwnerText(const OwnerTotal& owner);

}  // namespace tally
