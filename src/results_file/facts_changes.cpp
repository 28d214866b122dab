/*
 * Compares the facts of two results and lists only what differs. ChangesOf first settles whether
 * both results were asked for a kind of facts, so an empty list with its Known flag set means no
 * change, while a cleared flag means nothing was compared. Both comparisons index the earlier
 * result in a map and match the later one against it.
 */
#include "results_file/facts_changes.h"

#include <algorithm>
#include <map>

namespace results_file {

namespace {

std::vector<LargeFileChange> LargestChanges(const tally::FileFacts& earlier,
                                            const tally::FileFacts& later) {
    // Both lists are cut to the shorter length asked: with 10 and 100 asked, the file in place 50
    // of the longer list would otherwise look new or gone.
    const auto most =
        static_cast<std::size_t>(std::min(earlier.Asked.LargestFiles, later.Asked.LargestFiles));
    const auto head = [most](const std::vector<tally::LargeFile>& list) {
        return std::vector<tally::LargeFile>(list.begin(),
                                             list.begin() + std::min(most, list.size()));
    };
    const std::vector<tally::LargeFile> before = head(earlier.Largest);
    const std::vector<tally::LargeFile> after = head(later.Largest);
    std::map<std::string, std::int64_t> sizeBefore;
    for (const tally::LargeFile& f : before) sizeBefore[f.Path] = f.Bytes;
    std::vector<LargeFileChange> changes;
    for (const tally::LargeFile& f : after) {
        const auto was = sizeBefore.find(f.Path);
        if (was == sizeBefore.end()) {
            changes.push_back({f.Path, std::nullopt, f.Bytes});
        } else {
            if (was->second != f.Bytes) changes.push_back({f.Path, was->second, f.Bytes});
            // What stays in the map is what the later list lacks, which the last loop reports.
            sizeBefore.erase(was);
        }
    }
    for (const tally::LargeFile& f : before)
        if (sizeBefore.contains(f.Path)) changes.push_back({f.Path, f.Bytes, std::nullopt});
    return changes;
}

std::vector<OwnerChange> OwnerChanges(const tally::FileFacts& earlier,
                                      const tally::FileFacts& later) {
    std::map<std::uint32_t, OwnerChange> byUid;
    for (const tally::OwnerTotal& o : earlier.Owners) byUid[o.Uid] = {o.Uid, o.Name, o.Count, {}};
    for (const tally::OwnerTotal& o : later.Owners) {
        OwnerChange& c = byUid[o.Uid];
        c.Uid = o.Uid;
        if (!o.Name.empty()) c.Name = o.Name;
        c.Later = o.Count;
    }
    std::vector<OwnerChange> changes;
    for (const auto& [uid, c] : byUid)
        if (c.Earlier != c.Later) changes.push_back(c);
    // Growth is signed, so changes of +500, 0 and -200 bytes come in that order; equal growth
    // keeps the map's order, by ascending uid.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const OwnerChange& a, const OwnerChange& b) {
                         return a.Later.Bytes - a.Earlier.Bytes > b.Later.Bytes - b.Earlier.Bytes;
                     });
    return changes;
}

}  // namespace

FactsChanges ChangesOf(const tally::FileFacts& earlier, const tally::FileFacts& later) {
    FactsChanges changes;
    changes.LargestKnown = earlier.Asked.LargestFiles > 0 && later.Asked.LargestFiles > 0;
    changes.OwnersKnown = earlier.Asked.Owners && later.Asked.Owners;
    if (changes.LargestKnown) changes.Largest = LargestChanges(earlier, later);
    if (changes.OwnersKnown) changes.Owners = OwnerChanges(earlier, later);
    return changes;
}

}  // namespace results_file
