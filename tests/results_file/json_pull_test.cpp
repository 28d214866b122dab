// The pull reader of JSON: the tokens of valid texts, strings as bytes with every escape
// resolved, and where a text that is not JSON, or is cut short, stops being read.

#include "results_file/json_pull.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

namespace {

using results_file::JsonPull;
using Token = JsonPull::Token;

// Reads text to its end: every token, strings and numbers with their text, "end", "error"
// or "cut" (an error because the text ended) last.
std::string Tokens(const std::string& text) {
    // QBuffer works on this array through a pointer, so the array is declared first and outlives
    // it.
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    results_file::ExportInput input(buffer);
    JsonPull json(input);
    std::string out;
    // Only End and Error leave the loop; the breaks below just leave the switch. Each token is
    // followed by a blank, so an empty array reads "[ ] end".
    for (;;) {
        const Token t = json.Next();
        switch (t) {
            case Token::BeginArray:
                out += "[ ";
                break;
            case Token::EndArray:
                out += "] ";
                break;
            case Token::BeginObject:
                out += "{ ";
                break;
            case Token::EndObject:
                out += "} ";
                break;
            case Token::Key:
                out += "k:" + json.Text() + " ";
                break;
            case Token::String:
                out += "s:" + json.Text() + " ";
                break;
            case Token::Number:
                out += "n:" + json.Text() + " ";
                break;
            case Token::True:
                out += "true ";
                break;
            case Token::False:
                out += "false ";
                break;
            case Token::Null:
                out += "null ";
                break;
            case Token::End:
                return out + "end";
            case Token::Error:
                // Both come as Token::Error. CutShort tells a text that merely ended too early
                // from one with a wrong byte in it.
                return out + (json.CutShort() ? "cut" : "error");
        }
    }
}

TEST(JsonPull, TokensOfTextsAndWhereTheyStop) {
    // The tokens before a fault are still given, and the expected text shows how far the reader
    // came. In [01] the 0 is a complete number and the error comes at the 1. A key is given only
    // once its colon was read: {"a" ends as "{ cut", but {"a": as "{ k:a cut". A number that the
    // end of the text follows directly is given, as the 2 in [1,2, but not one that stops after
    // its point or its minus sign.
    const std::pair<std::string, std::string> cases[] = {
        {R"([1,2,{"progname":"ncdu"},[{"name":"x","asize":0}]])",
         "[ n:1 n:2 { k:progname s:ncdu } [ { k:name s:x k:asize n:0 } ] ] end"},
        {" \n\t[ ]\r\n ", "[ ] end"},
        {R"({"a" : [] , "b":{}})", "{ k:a [ ] k:b { } } end"},
        {"[true,false,null]", "[ true false null ] end"},
        {"[0,-1,12.5e+3,1E2,-0.0]", "[ n:0 n:-1 n:12.5e+3 n:1E2 n:-0.0 ] end"},
        // Escapes resolved, \u to UTF-8; surrogates without their partner are U+FFFD.
        {R"(["\"\\\/\b\f\n\r\t"])", "[ s:\"\\/\b\f\n\r\t ] end"},
        {R"(["\u0041\u00e9\u20AC\ud83d\ude00"])",
         "[ s:A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 ] end"},
        {R"(["\ud800x\udc00\ud800\u0041\ud800\n"])",
         "[ s:\xef\xbf\xbdx\xef\xbf\xbd\xef\xbf\xbd"
         "A\xef\xbf\xbd\n ] end"},
        // Bytes that are not UTF-8 are kept as they are.
        {"[\"\xff\xfe \xc3\x7f\"]", "[ s:\xff\xfe \xc3\x7f ] end"},
        // Not JSON from some byte on.
        {"[1,]", "[ n:1 error"},
        {"[01]", "[ n:0 error"},
        {"[1}", "[ n:1 error"},
        {R"({"a" 1})", "{ error"},
        {"{1:2}", "{ error"},
        {"[\"a\x01\"]", "[ error"},
        {R"(["\x"])", "[ error"},
        {R"(["\u12g4"])", "[ error"},
        {"[tru]", "[ error"},
        {"[1] 2", "[ n:1 ] error"},
        {"]", "error"},
        {"[+1]", "[ error"},
        {"[1.e5]", "[ error"},
        // Cut short.
        {"", "cut"},
        {"[1,2", "[ n:1 n:2 cut"},
        {"[1,", "[ n:1 cut"},
        {R"(["ab)", "[ cut"},
        {R"({"a":)", "{ k:a cut"},
        {R"({"a")", "{ cut"},
        {"[tr", "[ cut"},
        {R"(["\u00)", "[ cut"},
        {R"(["\)", "[ cut"},
        {"[1.", "[ cut"},
        {"[-", "[ cut"},
    };
    for (const auto& [text, tokens] : cases) EXPECT_EQ(Tokens(text), tokens) << text;
}

TEST(JsonPull, TokensThatCrossThePiecesTheInputIsReadIn) {
    // Far longer than one piece of input, with escapes and numbers at every offset.
    std::string text = "[";
    // The tokens expected, built in step with the text. Both loops leave a blank before each token
    // and none after it, so that the parts join into the line that Tokens returns.
    std::string strings;
    for (int i = 0; i < 120000; ++i) {
        // A new string starts every 10000 steps, which makes twelve of them. Each is about 21 KB
        // once its escapes are resolved, well below the 64 KB that the reader holds of one token,
        // so each must come back whole.
        if (i % 10000 == 0) {
            text += i == 0 ? "\"" : "\",\"";
            strings += i == 0 ? "s:" : " s:";
        }
        // Every seventh step writes eight bytes of escapes that resolve to three, the others two
        // plain bytes.
        text += i % 7 ? "ab" : "\\u00e9\\n";
        strings += i % 7 ? "ab" : "\xc3\xa9\n";
    }
    text += "\"";
    std::string numbers;
    for (int i = 0; i < 60000; ++i) {
        // The numbers grow from one digit to nine. The largest, 59999 * 7919 = 475132081, still
        // fits an int.
        const std::string number = std::to_string(i * 7919);
        text.append(",").append(number);
        numbers.append(" n:").append(number);
    }
    text += ",true]";
    EXPECT_EQ(Tokens(text), "[ " + strings + numbers + " true ] end");
}

TEST(JsonPull, OfAHugeStringOrNumberOnlyTheStartIsHeld) {
    // The most the reader keeps of one token. The test expects exactly this length, so it has to
    // change along with the reader's limit.
    constexpr std::size_t kHeld = 64 * 1024;
    const std::string huge(3 * kHeld, 'x');
    const std::string digits(3 * kHeld, '7');
    // A string, a key and a number, each three times as long as what is held. The tokens after
    // them show that the rest of each was read past and not taken for something new.
    const std::string text = "[\"" + huge + "\",{\"" + huge + "\":" + digits + "},\"after\"]";
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    results_file::ExportInput input(buffer);
    JsonPull json(input);
    ASSERT_EQ(json.Next(), Token::BeginArray);
    ASSERT_EQ(json.Next(), Token::String);
    EXPECT_EQ(json.Text(), huge.substr(0, kHeld));
    ASSERT_EQ(json.Next(), Token::BeginObject);
    ASSERT_EQ(json.Next(), Token::Key);
    EXPECT_EQ(json.Text().size(), kHeld);
    ASSERT_EQ(json.Next(), Token::Number);
    EXPECT_EQ(json.Text(), digits.substr(0, kHeld));
    // The start of a number that was cut off must not pass for its value.
    EXPECT_EQ(json.Count(), std::nullopt);
    EXPECT_EQ(json.Next(), Token::EndObject);
    ASSERT_EQ(json.Next(), Token::String);
    EXPECT_EQ(json.Text(), "after");
    EXPECT_EQ(json.Next(), Token::EndArray);
    EXPECT_EQ(json.Next(), Token::End);
}

TEST(JsonPull, CountsAndSkippedValues) {
    // A count is a whole number from 0 to the largest 64-bit signed value; one more than that
    // gives none. Signs, fractions and exponents give none either, not even 1e3, though its value
    // is whole.
    const std::pair<const char*, std::optional<std::int64_t>> counts[] = {
        {"0", 0},
        {"4096", 4096},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& [text, count] : counts) {
        QByteArray bytes(text);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        results_file::ExportInput input(buffer);
        JsonPull json(input);
        ASSERT_EQ(json.Next(), Token::Number) << text;
        EXPECT_EQ(json.Count(), count) << text;
    }

    // The object to skip holds an array, an object within that, and a string "}" that must not be
    // taken for its end.
    QByteArray bytes(R"([{"a":[1,{"b":[]}],"c":"}"},"after"])");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    results_file::ExportInput input(buffer);
    JsonPull json(input);
    ASSERT_EQ(json.Next(), Token::BeginArray);
    // Skip gets the token that opens the value and reads on to the one that closes it, so the next
    // token is the string after the object.
    EXPECT_TRUE(json.Skip(json.Next()));
    ASSERT_EQ(json.Next(), Token::String);
    EXPECT_EQ(json.Text(), "after");
    EXPECT_TRUE(json.Skip(Token::String));  // a scalar has nothing more to skip
    EXPECT_EQ(json.Next(), Token::EndArray);
    EXPECT_EQ(json.Next(), Token::End);
    // A caller can pass on what Next gave without looking for an error first: Skip then returns
    // false.
    EXPECT_FALSE(json.Skip(Token::Error));
}

}  // namespace
