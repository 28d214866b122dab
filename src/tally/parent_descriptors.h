#pragma once
// The open directories from which a walk opens subdirectories, one component at a time:
// a bounded cache by record index. The breadth-first table order reads the subdirectories
// of one directory together and the directories in the order they were read, so a
// directory is kept from its reading until its last subdirectory has been read. One that
// was not kept (the descriptor budget was spent) is opened again when its subdirectories
// come up, from the nearest open ancestor down. Used on the walk's thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/dir_search.h"
#include "tally/descriptor_budget.h"
#include "tally/dir_table.h"

namespace tally {

class ParentDescriptors {
public:
    explicit ParentDescriptors(const DirectoryResult& r) : r_(r) {}
    // Closes every descriptor still open.
    ~ParentDescriptors();
    ParentDescriptors(const ParentDescriptors&) = delete;
    ParentDescriptors& operator=(const ParentDescriptors&) = delete;

    DescriptorBudget& Budget() { return budget_; }
    // Record index has been read: keeps fd (one of the budget; -1 for none) for opening its
    // subdirectories, or closes it when they get no records.
    void Keep(std::int32_t index, int fd, bool hasSubdirectoryRecords);
    // The descriptor of record index for opening its subdirectories, open until Forget:
    // the one kept, or one opened again. -1 when it cannot be opened.
    int Of(std::int32_t index);
    // The subdirectories of record index have all been read: closes its descriptor. The
    // start directory's stays open to the end, as the first ancestor of every reopening.
    void Forget(std::int32_t index);

private:
    int Reopen(std::int32_t index);
    int OpenChild(int parent, std::int32_t index);

    const DirectoryResult& r_;
    DescriptorBudget budget_;
    std::map<std::int32_t, int> kept_;  // record index to descriptor
    // The ancestors last opened again, by level: directories that no record's reading
    // needs any more, kept because the next reopening usually shares most of them.
    struct TrailStep {
        std::int32_t Index = -1;
        int Fd = -1;
    };
    std::vector<TrailStep> trail_;
    platform::DirSearch search_;
};

}  // namespace tally
