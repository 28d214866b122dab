/*
 * Gives the fixed words for a span of age from two tables in the same order, and the text of a
 * file's time.
 */
#include "view/text/facts_text.h"

#include <QDateTime>
#include <array>

#include "tally/file_facts.h"

namespace view {

namespace {
constexpr std::array<const char*, tally::kAgeSpans> kKeys = {"day", "week", "month", "year",
                                                             "older"};
constexpr std::array<const char*, tally::kAgeSpans> kTexts = {
    "Under a day", "Under a week", "Under 30 days", "Under a year", "A year or more"};
}  // namespace

const char* AgeSpanKey(int span) {
    // at throws std::out_of_range for a span outside the table; a negative one becomes a huge
    // index and throws too.
    return kKeys.at(static_cast<std::size_t>(span));
}

QString AgeSpanText(int span) {
    return QString::fromLatin1(kTexts.at(static_cast<std::size_t>(span)));
}

QString FileTimeText(std::int64_t seconds) {
    if (seconds == 0) return {};
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace view
