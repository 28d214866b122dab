#pragma once
// A pull reader of JSON text (after a UTF-8 byte-order mark, if any): one token at a time, holding
// only the token being read (and of a string or number no more than its first 64 KiB), so that a
// text far larger than memory can be read, one huge value too. Strings are bytes: escapes are
// resolved
// (\u escapes to UTF-8) and every other byte is kept as it is, UTF-8 or not.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results_file/export_input.h"

namespace results_file {

// The UTF-8 byte-order mark, which some tools write at the start of a JSON text.
inline constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

class JsonPull {
public:
    enum class Token {
        BeginArray,
        EndArray,
        BeginObject,
        EndObject,
        Key,  // a member's name; its value is the next token
        String,
        Number,
        True,
        False,
        Null,
        End,    // the text ended after one whole value
        Error,  // not JSON from here on, or cut short; every later call returns Error
    };

    explicit JsonPull(ExportInput& input);

    Token Next();
    // Key and String: the bytes of the string; Number: the number as written. Of a longer
    // one only the first 64 KiB.
    const std::string& Text() const { return text_; }
    // The Number just read as a whole number from 0 to 2^63 - 1; nullopt for any other
    // (one too long to be held whole among them).
    std::optional<std::int64_t> Count() const;
    // The Number just read as a whole number from 0 to 2^64 - 1 (a device or an inode
    // number); nullopt for any other.
    std::optional<std::uint64_t> Unsigned() const;
    // After Error: the text ended (or could no longer be read) before it was complete.
    bool CutShort() const { return cutShort_; }
    // Reads past the rest of the value that begins with first, the token just returned
    // (nothing more for a scalar). False when an Error came instead.
    bool Skip(Token first);

private:
    // What may come next: Done after the whole value, Failed after an Error.
    enum class Expect { Value, ValueOrEnd, KeyOrEnd, CommaOrEnd, Done, Failed };

    bool More();
    int Peek();
    bool SkipBlanks();
    void SkipByteOrderMark();
    Token Fail(bool cutShort);
    bool Broke(bool cutShort);
    Token Finished(Token token);
    Token Open(char bracket);
    Token Close();
    Token ReadKey();
    Token ReadValue();
    bool ReadString();
    bool ReadEscape();
    bool ReadUnicodeEscape();
    bool ReadHex4(std::uint32_t& unit);
    bool ReadDigits();
    bool ReadNumber();
    Token ReadWord(const char* word, Token token);
    void AppendUtf8(std::uint32_t code);
    void StartText();
    void Hold(const char* from, std::size_t n);
    void Hold(char c) { Hold(&c, 1); }

    ExportInput& input_;
    std::vector<char> buffer_;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    std::string open_;  // the brackets of the arrays and objects open, innermost last
    Expect expect_ = Expect::Value;
    bool started_ = false;  // the first token was asked for
    std::string text_;
    bool cut_ = false;  // text_ holds only the start of the token
    bool cutShort_ = false;
};

}  // namespace results_file
