// Bytes held in a QString and given back, and shown on a terminal.
#include "platform/name_text.h"

#include <gtest/gtest.h>

#include "platform/shown_bytes.h"

namespace {

TEST(NameText, EveryByteComesBackAsItWas) {
    const std::string cases[] = {
        "plain",
        "Gr\xc3\xbc\xc3\x9f"
        "e \xf0\x9f\x98\x80",
        "bad\xff\xfeutf",
        "cut\xc3",
        "over\xc0\xaf sur\xed\xa0\x80",
        // A character of two UTF-16 units whose second lies among the escapes, beside
        // an escaped byte.
        "\xf0\x90\x80\x80\x80",
        std::string("n\0ul", 4),
        "",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(platform::NameBytes(platform::NameText(bytes)), bytes);
    }
    EXPECT_EQ(platform::NameText("Gr\xc3\xbc\xc3\x9f"
                                 "e"),
              QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                "e"));
    EXPECT_EQ(platform::NameText("a\xff").size(), 2);
    const char* argv[] = {"quillmere", "--exclude=bad\xff", "-X"};
    EXPECT_EQ(platform::ArgumentTexts(3, argv),
              (QStringList{platform::NameText("--exclude=bad\xff"), "-X"}));
}

}  // namespace

namespace {

// A message for a terminal: what would act on it escaped, the escapes of its names kept.
TEST(ShownBytes, AMessageIsEscapedButForItsBackslashes) {
    EXPECT_EQ(platform::EscapedMessage("Cannot find \"a\\x00b\" \x1b[2J\xc2\x9b\xe2\x80\xae\xff."),
              "Cannot find \"a\\x00b\" \\x1b[2J\\u009b\\u202e\\xff.");
}

}  // namespace
