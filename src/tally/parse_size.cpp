#include "tally/parse_size.h"

#include <charconv>
#include <string>

#include "platform/message_box.h"

namespace tally {

namespace {

constexpr char16_t kBlank = u' ';

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The number a user typed: optional leading blanks, an optional sign, digits with at most
// one decimal separator (at least one digit), an optional exponent "E[sign]digits",
// optional trailing blanks. False when the text is not such a number or its magnitude is
// too large for a size value.
bool TextToReal(const QString& text, const QString& separator, Extended& result) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == kBlank) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::string digits;  // integral and fractional digits, leading zeros dropped
    long long fractionDigits = 0;
    bool anyDigit = false;
    bool seenSeparator = false;
    for (; i < n; ++i) {
        if (IsDigit(text[i])) {
            anyDigit = true;
            if (seenSeparator) ++fractionDigits;
            if (!digits.empty() || text[i] != u'0') digits += static_cast<char>(text[i].unicode());
        } else if (!seenSeparator && !separator.isEmpty() &&
                   QStringView(text).mid(i, separator.size()) == separator) {
            seenSeparator = true;
            i += separator.size() - 1;
        } else {
            break;
        }
    }
    if (!anyDigit) return false;
    long long exponent = 0;
    if (i < n && text[i] == u'E') {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
        if (i == n || !IsDigit(text[i])) return false;
        for (; i < n && IsDigit(text[i]); ++i) {
            if (exponent < 1000000) exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == kBlank) ++i;
    if (i != n) return false;

    if (digits.empty()) {
        result = 0;
        return true;
    }
    const long long scale = exponent - fractionDigits;  // value = digits * 10^scale
    const long long order = static_cast<long long>(digits.size()) - 1 + scale;
    if (order > 40) return false;  // far above the largest size value (about 1.7E38)
    if (order < -60) {             // far below the smallest (about 2.9E-39): zero
        result = 0;
        return true;
    }
    const std::string normal = digits + "e" + std::to_string(scale);
    Extended value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error != std::errc() || end != normal.data() + normal.size()) return false;
    result = negative ? -value : value;
    return true;
}

}  // namespace

bool SizeFitsField(SizeValue value, SizeField field) {
    if (field == SizeField::Cluster) return !value.IsNegative() && value <= kLargestCluster;
    return -kSizeBound < value && value < kSizeBound;
}

bool ParseSizeText(const QString& typed, const platform::RegionalSettings& regional,
                   SizeValue& value) {
    value = SizeValue();
    QString text = typed;
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    }
    while (text.size() > 1 && (text.back() == kBlank || text.back() == u'B')) text.chop(1);
    if (text.isEmpty() || text == QStringView(u" ")) return true;

    Extended multiplier = 1;
    if (text.back() == u'K') {
        multiplier = kSizeKilo.Widen();
    } else if (text.back() == u'M') {
        multiplier = kSizeMega.Widen();
    } else if (text.back() == u'G') {
        multiplier = kSizeGiga.Widen();
    } else if (!IsDigit(text.back())) {
        return false;
    }
    // Blanks and control characters may stand between the number and the unit letter.
    while (!IsDigit(text.back()) && text.size() > 1) {
        const QChar before = text[text.size() - 2];
        if (before.unicode() > 32 && !IsDigit(before)) return false;
        text.chop(1);
    }

    Extended number = 0;
    if (!TextToReal(text, regional.DecimalSeparator, number)) return false;
    try {
        const SizeValue parsed = SizeValue::Narrow(number);
        value = SizeValue::Narrow(parsed.Widen() * multiplier);
    } catch (const SizeOverflow&) {
        value = SizeValue();  // too large, before or after the unit: refused like bad text
        return false;
    }
    return true;
}

bool ParseSizeField(const platform::Services& services, const QString& text, SizeField field,
                    SizeValue& value) {
    if (ParseSizeText(text, services.Regional, value) && SizeFitsField(value, field)) return true;
    value = SizeValue();
    const QString name =
        field == SizeField::Filter ? QStringLiteral("Filter") : QStringLiteral("Cluster");
    platform::MessageDlg(services.Messages, QStringLiteral("Invalid %1 Value - %2").arg(name, text),
                         platform::MsgKind::Warning, platform::MsgButtons::Ok);
    return false;
}

}  // namespace tally
