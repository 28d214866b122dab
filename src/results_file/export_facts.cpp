/*
 * Adds up file entries by owner and by age span as they arrive, then hands over both totals with
 * flags telling which of the two the entries supplied.
 */
#include "results_file/export_facts.h"

#include "platform/user_names.h"
#include "tally/own_sum.h"

namespace results_file {

void ExportFacts::AddFile(std::int64_t apparent, std::int64_t onDisk, const tally::LinkedFile* link,
                          std::optional<std::uint32_t> owner,
                          std::optional<std::int64_t> modified) {
    // Returns before the link set is touched, so a link with neither owner nor time does not use
    // up the bytes for a later link that has one.
    if (!owner && !modified) return;
    std::int64_t bytes = 0;
    if (!counting_.SpaceOnDisk) {
        bytes = static_cast<std::int64_t>(tally::Rounded(apparent, counting_.Cluster).Widen());
    } else if (!link || linksCounted_.insert({link->Device, link->Inode}).second) {
        bytes = onDisk;  // a file of several links once, at the first link met
    }
    if (owner) {
        owners_ = true;
        tally::FileCount& count = owned_[*owner];
        // A later link of a file already counted on disk still adds 1 here, with 0 bytes.
        ++count.Files;
        count.Bytes += bytes;
    }
    if (modified) {
        ages_ = true;
        tally::FileCount& span =
            spans_[static_cast<std::size_t>(tally::AgeSpanOf(*modified, now_))];
        ++span.Files;
        span.Bytes += bytes;
    }
}

tally::FileFacts ExportFacts::Finish() const {
    tally::FileFacts facts;
    facts.Asked.Owners = owners_;
    facts.Asked.Ages = ages_;
    // A uid with no user name keeps its count, under an empty name.
    for (const auto& [uid, count] : owned_)
        facts.Owners.push_back({uid, platform::UserName(uid).value_or(std::string()), count});
    tally::SortOwners(facts.Owners);
    if (ages_) {
        facts.Ages = spans_;
        facts.AgesFrom = now_;
    }
    return facts;
}

}  // namespace results_file
