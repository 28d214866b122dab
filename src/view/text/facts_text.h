#pragma once
// The words and times that the lists of the largest files, the owners and the age of the
// data are shown with.

#include <QString>
#include <cstdint>

namespace view {

// The name of a span of age (see tally::AgeSpanOf) in listings for scripts: "day", "week",
// "month", "year" or "older".
const char* AgeSpanKey(int span);
// The span as the window and the text listing show it: "Under a day" .. "A year or more".
QString AgeSpanText(int span);
// A file's time (seconds since 1970), local, as "yyyy-MM-dd HH:mm"; "" for 0 (no file).
QString FileTimeText(std::int64_t seconds);

}  // namespace view
