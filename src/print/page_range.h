#pragma once
// The range of pages a print puts on paper, and the checks of a range typed by the user.

#include <QString>
#include <cstdint>

namespace print {

// A page end of 32767 stands for "to the last page".
inline constexpr std::int16_t kAllPages = 32767;

// The pages to print: the last confirmed choice, all pages at first.
struct PageRange {
    std::int16_t PageStart = 1;
    std::int16_t PageEnd = kAllPages;
};

// Checks a range typed as two texts. Returns the text of the first check that fails, or
// an empty text when the range is good; range then holds it.
QString CheckPageRange(const QString& startText, const QString& endText, PageRange& range);

}  // namespace print
