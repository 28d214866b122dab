/*
 * Writes timed lines about a walk to standard error, provided the environment variable is set.
 * Begin takes the start time that Line subtracts from the present one, so it has to run before the
 * first event of a walk is told. The four event methods check the switch and return without it;
 * Line itself doesn't check.
 */
#include "cluster_walk/walk_timeline.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cluster_walk {

WalkTimeline::WalkTimeline() : on_(std::getenv("QUILLMERE_MPI_TIMELINE") != nullptr) {}

void WalkTimeline::Begin() {
    begun_ = std::chrono::steady_clock::now();
}

// Text past 511 characters is cut off, as vsnprintf keeps one byte for the end.
void WalkTimeline::Line(const char* format, ...) const {
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - begun_;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "timeline %8.3f s: %s\n", since.count(), text);
}

void WalkTimeline::Handed(int rank, const std::vector<ShareOrder>& orders) const {
    if (!on_) return;
    std::string paths;
    // Four orders a, b, c and d come out as "/a, /b, /c, ...".
    for (std::size_t k = 0; k < orders.size() && k < 3; ++k)
        paths += (k ? ", /" : "/") + orders[k].Below;
    if (orders.size() > 3) paths += ", ...";
    Line("rank %d is handed %zu share(s): %s", rank, orders.size(), paths.c_str());
}

void WalkTimeline::Split(int rank, std::int32_t unread) const {
    if (on_) Line("rank %d is asked to split (unread work told: %d)", rank, unread);
}

void WalkTimeline::Gave(int rank, const GivenWork& given) const {
    if (!on_) return;
    Line(
        "rank %d gives %zu directories found and not read of share %d, and %zu share(s) not "
        "begun, before the directory it reads is done",
        rank, given.Paths.size(), given.Id, given.Unbegun.size());
}

void WalkTimeline::Back(int rank, std::int32_t share, const ReadShare& walked) const {
    if (!on_) return;
    std::int64_t files = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < walked.Records.size(); ++i) {
        files += walked.Records[i].OwnFiles;
        // Of equally large directories the first is told.
        if (walked.Records[i].OwnFiles > walked.Records[largest].OwnFiles) largest = i;
    }
    // Records from UnreadFrom on were found but not read; a value past the end counts all as read.
    const auto read =
        std::min<std::size_t>(static_cast<std::size_t>(walked.UnreadFrom), walked.Records.size());
    Line(
        "share %d is back from rank %d: %zu directories read (%zu found), %lld files; the "
        "largest directory (%d files) is record %zu",
        share, rank, read, walked.Records.size(), static_cast<long long>(files),
        walked.Records.empty() ? 0 : walked.Records[largest].OwnFiles, largest);
}

}  // namespace cluster_walk
