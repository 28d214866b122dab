#include "results_file/json_pull.h"

#include <algorithm>
#include <charconv>

namespace results_file {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
// Arrays and objects open at once, at most: deeper nesting is taken for damage.
constexpr std::size_t kDeepest = std::size_t{1} << 20;
constexpr std::uint32_t kReplacement = 0xFFFD;
// The most bytes of one string or number that are held. Nothing the export gives the table
// is longer (a name, a start path, a count); the rest of a longer one is read past, so
// that a huge value costs no memory.
constexpr std::size_t kLongestText = 64 * 1024;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}
bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}
int HexValue(int c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

JsonPull::JsonPull(ExportInput& input) : input_(input), buffer_(kChunk) {}

// Makes a byte available at at_; false at the end of the input.
bool JsonPull::More() {
    if (at_ < end_) return true;
    const std::size_t n = input_.Read(buffer_.data(), buffer_.size());
    at_ = buffer_.data();
    end_ = at_ + n;
    return n > 0;
}

// The next byte, not taken; -1 at the end of the input.
int JsonPull::Peek() {
    return More() ? static_cast<unsigned char>(*at_) : -1;
}

// False when the input ends before the next byte that is not blank.
bool JsonPull::SkipBlanks() {
    for (;;) {
        while (at_ < end_ && IsBlank(*at_)) ++at_;
        if (at_ < end_) return true;
        if (!More()) return false;
    }
}

JsonPull::Token JsonPull::Fail(bool cutShort) {
    cutShort_ = cutShort || input_.Damaged();
    expect_ = Expect::Failed;
    return Token::Error;
}

bool JsonPull::Broke(bool cutShort) {
    Fail(cutShort);
    return false;
}

// A value has been read: what may follow it.
JsonPull::Token JsonPull::Finished(Token token) {
    expect_ = open_.empty() ? Expect::Done : Expect::CommaOrEnd;
    return token;
}

// Takes a byte-order mark at the start of the text (on its own it is no JSON).
void JsonPull::SkipByteOrderMark() {
    for (const char* m = kByteOrderMark; *m; ++m, ++at_) {
        if (Peek() != static_cast<unsigned char>(*m)) return;
    }
}

JsonPull::Token JsonPull::Next() {
    if (expect_ == Expect::Failed) return Token::Error;
    if (!started_) {
        started_ = true;
        SkipByteOrderMark();
    }
    if (!SkipBlanks()) {
        if (expect_ == Expect::Done && !input_.Damaged()) return Token::End;
        return Fail(true);
    }
    const char c = *at_;
    switch (expect_) {
        case Expect::Value:
            return ReadValue();
        case Expect::ValueOrEnd:
            return c == ']' ? Close() : ReadValue();
        case Expect::KeyOrEnd:
            return c == '}' ? Close() : ReadKey();
        case Expect::CommaOrEnd:
            if (c == ']' || c == '}') return Close();
            if (c != ',') return Fail(false);
            ++at_;
            if (!SkipBlanks()) return Fail(true);
            return open_.back() == '{' ? ReadKey() : ReadValue();
        case Expect::Done:
        case Expect::Failed:
            break;
    }
    return Fail(false);  // more text after the whole value
}

JsonPull::Token JsonPull::Open(char bracket) {
    if (open_.size() >= kDeepest) return Fail(false);
    open_ += bracket;
    ++at_;
    expect_ = bracket == '[' ? Expect::ValueOrEnd : Expect::KeyOrEnd;
    return bracket == '[' ? Token::BeginArray : Token::BeginObject;
}

JsonPull::Token JsonPull::Close() {
    const bool array = *at_ == ']';
    if (open_.back() != (array ? '[' : '{')) return Fail(false);
    open_.pop_back();
    ++at_;
    return Finished(array ? Token::EndArray : Token::EndObject);
}

JsonPull::Token JsonPull::ReadKey() {
    if (*at_ != '"') return Fail(false);
    ++at_;
    if (!ReadString()) return Token::Error;
    if (!SkipBlanks()) return Fail(true);
    if (*at_ != ':') return Fail(false);
    ++at_;
    expect_ = Expect::Value;
    return Token::Key;
}

JsonPull::Token JsonPull::ReadValue() {
    switch (*at_) {
        case '[':
        case '{':
            return Open(*at_);
        case '"':
            ++at_;
            return ReadString() ? Finished(Token::String) : Token::Error;
        case 't':
            return ReadWord("true", Token::True);
        case 'f':
            return ReadWord("false", Token::False);
        case 'n':
            return ReadWord("null", Token::Null);
        default:
            if (*at_ != '-' && !IsDigit(*at_)) return Fail(false);
            return ReadNumber() ? Finished(Token::Number) : Token::Error;
    }
}

// Holds bytes of the token, as far as kLongestText allows.
void JsonPull::Hold(const char* from, std::size_t n) {
    const std::size_t room = kLongestText - std::min(text_.size(), kLongestText);
    if (n > room) cut_ = true;
    text_.append(from, std::min(n, room));
}

void JsonPull::StartText() {
    text_.clear();
    cut_ = false;
}

// The string after its opening quote, up to and with its closing quote.
bool JsonPull::ReadString() {
    StartText();
    for (;;) {
        if (!More()) return Broke(true);
        const char* run = at_;
        while (at_ < end_ && *at_ != '"' && *at_ != '\\' &&
               static_cast<unsigned char>(*at_) >= 0x20)
            ++at_;
        Hold(run, static_cast<std::size_t>(at_ - run));
        if (at_ == end_) continue;
        const char c = *at_++;
        if (c == '"') return true;
        if (c != '\\') return Broke(false);  // a control character must be escaped
        if (!ReadEscape()) return false;
    }
}

// An escape after its backslash.
bool JsonPull::ReadEscape() {
    if (!More()) return Broke(true);
    const char c = *at_++;
    switch (c) {
        case '"':
        case '\\':
        case '/':
            Hold(c);
            return true;
        case 'b':
            Hold('\b');
            return true;
        case 'f':
            Hold('\f');
            return true;
        case 'n':
            Hold('\n');
            return true;
        case 'r':
            Hold('\r');
            return true;
        case 't':
            Hold('\t');
            return true;
        case 'u':
            return ReadUnicodeEscape();
        default:
            return Broke(false);
    }
}

// A \u escape after its "u": UTF-8 of the character, a surrogate pair taken together; a
// surrogate without its partner stands for U+FFFD.
bool JsonPull::ReadUnicodeEscape() {
    std::uint32_t unit = 0;
    if (!ReadHex4(unit)) return false;
    while (IsHighSurrogate(unit)) {
        if (Peek() != '\\') {
            AppendUtf8(kReplacement);
            return true;
        }
        ++at_;
        if (Peek() != 'u') {
            AppendUtf8(kReplacement);
            return ReadEscape();
        }
        ++at_;
        std::uint32_t next = 0;
        if (!ReadHex4(next)) return false;
        if (IsLowSurrogate(next)) {
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            return true;
        }
        AppendUtf8(kReplacement);
        unit = next;
    }
    AppendUtf8(IsLowSurrogate(unit) ? kReplacement : unit);
    return true;
}

bool JsonPull::ReadHex4(std::uint32_t& unit) {
    unit = 0;
    for (int k = 0; k < 4; ++k) {
        const int c = Peek();
        if (c < 0) return Broke(true);
        const int digit = HexValue(c);
        if (digit < 0) return Broke(false);
        unit = unit * 16 + static_cast<std::uint32_t>(digit);
        ++at_;
    }
    return true;
}

// One digit or more, appended to the text.
bool JsonPull::ReadDigits() {
    bool any = false;
    for (; IsDigit(Peek()); any = true) Hold(*at_++);
    return any || Broke(Peek() < 0);
}

// A number as the grammar has it: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool JsonPull::ReadNumber() {
    StartText();
    if (Peek() == '-') Hold(*at_++);
    if (Peek() == '0') {
        Hold(*at_++);
    } else if (!ReadDigits()) {
        return false;
    }
    if (Peek() == '.') {
        Hold(*at_++);
        if (!ReadDigits()) return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
        Hold(*at_++);
        if (Peek() == '+' || Peek() == '-') Hold(*at_++);
        if (!ReadDigits()) return false;
    }
    return true;
}

JsonPull::Token JsonPull::ReadWord(const char* word, Token token) {
    for (const char* w = word; *w; ++w) {
        const int c = Peek();
        if (c < 0) return Fail(true);
        if (c != *w) return Fail(false);
        ++at_;
    }
    return Finished(token);
}

void JsonPull::AppendUtf8(std::uint32_t code) {
    if (code < 0x80) {
        Hold(static_cast<char>(code));
    } else if (code < 0x800) {
        Hold(static_cast<char>(0xC0 | (code >> 6)));
        Hold(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        Hold(static_cast<char>(0xE0 | (code >> 12)));
        Hold(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        Hold(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        Hold(static_cast<char>(0xF0 | (code >> 18)));
        Hold(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        Hold(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        Hold(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::optional<std::int64_t> JsonPull::Count() const {
    if (cut_) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text_.data() + text_.size();
    const auto [stop, error] = std::from_chars(text_.data(), end, value);
    if (error != std::errc() || stop != end || value < 0) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> JsonPull::Unsigned() const {
    if (cut_ || text_.starts_with('-')) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = text_.data() + text_.size();
    const auto [stop, error] = std::from_chars(text_.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool JsonPull::Skip(Token first) {
    if (first == Token::Error || first == Token::End) return false;
    if (first != Token::BeginArray && first != Token::BeginObject) return true;
    for (std::size_t depth = 1; depth > 0;) {
        switch (Next()) {
            case Token::BeginArray:
            case Token::BeginObject:
                ++depth;
                break;
            case Token::EndArray:
            case Token::EndObject:
                --depth;
                break;
            case Token::Error:
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace results_file
