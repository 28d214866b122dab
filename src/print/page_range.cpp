/*
 * Parses two typed page numbers and checks them as a range, answering with the message to show.
 */
#include "print/page_range.h"

#include <algorithm>

namespace print {

namespace {

enum class PageNumber { Valid, Invalid, TooLarge };

// Page numbers are 16-bit: a number above 32767 is refused, not wrapped.
PageNumber ParsePage(const QString& text, std::int16_t& page) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // toLongLong also fails on overflow: twenty nines are all digits, hence TooLarge, while "12a"
    // is Invalid. An empty text would count as digits, but CheckPageRange has turned it away
    // before.
    if (!ok) {
        const bool digits =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
        return digits ? PageNumber::TooLarge : PageNumber::Invalid;
    }
    if (value < 0) return PageNumber::Invalid;
    // 32767 itself passes and 32768 does not, so the cast below cannot wrap; 0 is accepted too.
    if (value > kAllPages) return PageNumber::TooLarge;
    page = static_cast<std::int16_t>(value);
    return PageNumber::Valid;
}

QString Refusal(PageNumber result, const QString& which) {
    if (result == PageNumber::Invalid)
        return QStringLiteral("Please enter a valid %1 number.").arg(which);
    return QStringLiteral("Please enter a %1 number no greater than 32767.").arg(which);
}

}  // namespace

QString CheckPageRange(const QString& startText, const QString& endText, PageRange& range) {
    if (startText.isEmpty() || endText.isEmpty())
        return QStringLiteral("Please enter start and end ranges.");
    // Filled apart from range, so a refusal leaves the caller's range untouched.
    PageRange typed;
    if (const PageNumber r = ParsePage(startText, typed.PageStart); r != PageNumber::Valid)
        return Refusal(r, QStringLiteral("Page Start"));
    if (const PageNumber r = ParsePage(endText, typed.PageEnd); r != PageNumber::Valid)
        return Refusal(r, QStringLiteral("Page End"));
    // Equal numbers pass: 5 to 5 is one page.
    if (typed.PageEnd < typed.PageStart)
        return QStringLiteral("End Page Number must not be before Start Page Number");
    range = typed;
    return {};
}

}  // namespace print
