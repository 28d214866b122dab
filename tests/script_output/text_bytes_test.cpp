// Names written into JSON strings, CSV fields and terminal text, bytes that are not UTF-8
// included.
#include "script_output/text_bytes.h"

#include <gtest/gtest.h>

#include "platform/shown_bytes.h"

namespace {

using namespace script_output;

// Each case gives one byte string and what the four writers must make of it. Names go through
// unchanged except where a format needs otherwise, so most columns repeat the input.
TEST(TextBytes, EachFormatEscapesWhatItMust) {
    const struct {
        std::string bytes;
        bool utf8;
        // The default JSON form stays valid UTF-8 by putting U+FFFD for bad bytes. The expected
        // count is one for each byte: two for the overlong c0 af and three for the encoded
        // surrogate ed a0 80.
        const char* json;
        // With the third argument true, bytes that are not UTF-8 are kept raw; quotes, backslashes
        // and control characters are escaped as before.
        const char* jsonKept;
        // Only the first character can call for a leading "'", so "a=b" stays bare while "-1"
        // becomes "'-1" in quotes. A NUL turns into U+FFFD, and other invalid bytes are kept.
        const char* csv;
        const char* text;
    } cases[] = {
        {"plain", true, "\"plain\"", "\"plain\"", "plain", "plain"},
        {"a \"q\", b", true, R"("a \"q\", b")", R"("a \"q\", b")", R"("a ""q"", b")", "a \"q\", b"},
        {"back\\slash", true, R"("back\\slash")", R"("back\\slash")", "back\\slash",
         "back\\x5cslash"},
        {"tab\tline\n", true, R"("tab\u0009line\u000a")", R"("tab\u0009line\u000a")",
         "\"tab\tline\n\"", "tab\\x09line\\x0a"},
        {"cr\r", true, R"("cr\u000d")", R"("cr\u000d")", "\"cr\r\"", "cr\\x0d"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         true,
         "\"Gr\xc3\xbc\xc3\x9f"
         "e\"",
         "\"Gr\xc3\xbc\xc3\x9f"
         "e\"",
         "Gr\xc3\xbc\xc3\x9f"
         "e",
         "Gr\xc3\xbc\xc3\x9f"
         "e"},
        {"bad\xff", false, "\"bad\xef\xbf\xbd\"", "\"bad\xff\"", "bad\xff", "bad\\xff"},
        {"cut\xc3", false, "\"cut\xef\xbf\xbd\"", "\"cut\xc3\"", "cut\xc3", "cut\\xc3"},
        {"over\xc0\xaf", false, "\"over\xef\xbf\xbd\xef\xbf\xbd\"", "\"over\xc0\xaf\"",
         "over\xc0\xaf", "over\\xc0\\xaf"},
        {"sur\xed\xa0\x80", false, "\"sur\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"",
         "\"sur\xed\xa0\x80\"", "sur\xed\xa0\x80", "sur\\xed\\xa0\\x80"},
        // A terminal obeys the C1 CSI as ESC [; the bidirectional marks reorder the line.
        {"csi\xc2\x9b"
         "2J",
         true,
         "\"csi\xc2\x9b"
         "2J\"",
         "\"csi\xc2\x9b"
         "2J\"",
         "csi\xc2\x9b"
         "2J",
         "csi\\u009b2J"},
        {"rlo\xe2\x80\xae"
         "txt.exe",
         true,
         "\"rlo\xe2\x80\xae"
         "txt.exe\"",
         "\"rlo\xe2\x80\xae"
         "txt.exe\"",
         "rlo\xe2\x80\xae"
         "txt.exe",
         "rlo\\u202etxt.exe"},
        {"lri\xe2\x81\xa6 alm\xd8\x9c ls\xe2\x80\xa8", true,
         "\"lri\xe2\x81\xa6 alm\xd8\x9c ls\xe2\x80\xa8\"",
         "\"lri\xe2\x81\xa6 alm\xd8\x9c ls\xe2\x80\xa8\"",
         "lri\xe2\x81\xa6 alm\xd8\x9c ls\xe2\x80\xa8", "lri\\u2066 alm\\u061c ls\\u2028"},
        // Characters that are not seen: "zero<U+200B>width" would read as "zerowidth".
        {"zw\xe2\x80\x8b wj\xe2\x81\xa0 bom\xef\xbb\xbf shy\xc2\xad", true,
         "\"zw\xe2\x80\x8b wj\xe2\x81\xa0 bom\xef\xbb\xbf shy\xc2\xad\"",
         "\"zw\xe2\x80\x8b wj\xe2\x81\xa0 bom\xef\xbb\xbf shy\xc2\xad\"",
         "zw\xe2\x80\x8b wj\xe2\x81\xa0 bom\xef\xbb\xbf shy\xc2\xad",
         "zw\\u200b wj\\u2060 bom\\ufeff shy\\u00ad"},
        // A spreadsheet starts a formula at these; "'" is escaped too, so that a reader
        // may always drop one leading "'".
        {"=HYPERLINK(\"x\")", true, R"j("=HYPERLINK(\"x\")")j", R"j("=HYPERLINK(\"x\")")j",
         R"j("'=HYPERLINK(""x"")")j", "=HYPERLINK(\"x\")"},
        {"+1", true, "\"+1\"", "\"+1\"", "\"'+1\"", "+1"},
        {"-1", true, "\"-1\"", "\"-1\"", "\"'-1\"", "-1"},
        {"@a", true, "\"@a\"", "\"@a\"", "\"'@a\"", "@a"},
        {"\tt", true, "\"\\u0009t\"", "\"\\u0009t\"", "\"'\tt\"", "\\x09t"},
        {"'q", true, "\"'q\"", "\"'q\"", "\"''q\"", "'q"},
        {"a=b", true, "\"a=b\"", "\"a=b\"", "a=b", "a=b"},
        {std::string("n\0ul", 4), true, "\"n\\u0000ul\"", "\"n\\u0000ul\"", "n\xef\xbf\xbdul",
         "n\\x00ul"},
        {"", true, "\"\"", "\"\"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(IsUtf8(c.bytes), c.utf8);
        // The writers append to what the string holds, so each needs an empty one of its own.
        std::string json, kept, csv, text;
        AppendJsonString(c.bytes, json);
        AppendJsonString(c.bytes, kept, true);
        AppendCsvField(c.bytes, csv);
        platform::AppendEscapedText(c.bytes, text);
        EXPECT_EQ(json, c.json);
        EXPECT_EQ(kept, c.jsonKept);
        EXPECT_EQ(csv, c.csv);
        EXPECT_EQ(text, c.text);
    }
}

TEST(TextBytes, Base64AsRfc4648Gives) {
    // The lengths cover every remainder by three: one byte left over ends in "==", two in "=",
    // none without padding. The last case has bytes above 127 and a zero, so its length is given
    // explicitly. Its bits ff 00 80 split into 63, 48, 2 and 0, which are "/wCA".
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\x80", 3), "/wCA"},
    };
    for (const auto& [bytes, encoded] : cases) {
        std::string out;
        AppendBase64(bytes, out);
        EXPECT_EQ(out, encoded);
    }
}

}  // namespace
