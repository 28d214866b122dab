// Bytes held in a QString and given back, and shown on a terminal.
#include "platform/name_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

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

// What Open in File Manager is sent: a URL of the path's own bytes and no host, a relative
// path (an export may start at one) taken from the working directory, as a walk of it is.
TEST(NameText, AFileUrlNamesThePathFromTheRoot) {
    const std::string here = platform::NameBytes(QDir::currentPath());
    const struct {
        std::string path;
        std::string named;
    } cases[] = {
        {"/srv/a b/#1?%41/", "/srv/a b/#1?%41/"},
        {"/srv/caf\xe9/", "/srv/caf\xe9/"},
        {"rel/dir/", here + "/rel/dir/"},
        {"./sub/", here + "/sub/"},
        {"~/x", here + "/~/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url = platform::LocalFileUrl(c.path);
        EXPECT_EQ(url.scheme(), QStringLiteral("file"));
        EXPECT_TRUE(url.host().isEmpty()) << url.host().toStdString();
        EXPECT_EQ(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(),
            c.named);
    }
}

}  // namespace

namespace {

// A name the windows show alone: escaped as a path is, and blanks at either end, which are
// not seen there, as \x20, so that "trail " does not read as "trail".
TEST(ShownBytes, ANameShownAloneShowsTheBlanksAtItsEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"trail ", "trail\\x20"},
        {" lead", "\\x20lead"},
        {"  both  ", "\\x20\\x20both\\x20\\x20"},
        {" ", "\\x20"},
        {"in side", "in side"},
        {"/srv/file ", "/srv/file\\x20"},
        {"new\nline ", "new\\x0aline\\x20"},
        {"", ""},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(platform::EscapedName(name), shown) << name;
}

// A message for a terminal: what would act on it escaped, the escapes of its names kept.
TEST(ShownBytes, AMessageIsEscapedButForItsBackslashes) {
    EXPECT_EQ(platform::EscapedMessage("Cannot find \"a\\x00b\" \x1b[2J\xc2\x9b\xe2\x80\xae\xff."),
              "Cannot find \"a\\x00b\" \\x1b[2J\\u009b\\u202e\\xff.");
}

}  // namespace
