/*
 * Tests the text layer under the setup dialog: program paths become bracketed commands, commands
 * are parsed back, and paths become the Exec text of a desktop entry. Parsed results are compared
 * as whole lists, so a missing, extra or reordered command fails its case. What ProgmanArgument
 * writes must come back unchanged from ParseProgmanCommands, while the desktop entry text is
 * compared with literals.
 */
#include "setup/progman_commands.h"

#include <gtest/gtest.h>

#include "setup/desktop_entry.h"
#include "setup/progman_icon.h"

namespace {

using setup::ProgmanCommand;
using Commands = std::vector<ProgmanCommand>;

// Blanks around names and arguments are dropped, but those inside an unquoted argument stay.
// Within quotes a comma or parenthesis is plain text and a doubled quote stands for one. Empty
// parentheses give no arguments, a lone comma gives two empty ones, and empty text succeeds with
// no commands.
TEST(ProgmanCommands, ParsesCommandsAndArguments) {
    struct Case {
        QString text;
        Commands expected;
    };
    const std::vector<Case> cases = {
        {"[CreateGroup(\"Quillmere\")]", {{"CreateGroup", {"Quillmere"}}}},
        {"[ShowGroup(\"Quillmere\",1)]\n[AddItem(/opt/q/quillmere,Quillmere)]",
         {{"ShowGroup", {"Quillmere", "1"}}, {"AddItem", {"/opt/q/quillmere", "Quillmere"}}}},
        {"  [ AddItem ( /my programs/q , Quill mere ) ]  ",
         {{"AddItem", {"/my programs/q", "Quill mere"}}}},
        {"[AddItem(\"/opt/a,b (beta)/q\",\"say \"\"hi\"\"\")]",
         {{"AddItem", {"/opt/a,b (beta)/q", "say \"hi\""}}}},
        {"[ExitProgman()][Reload(,)]", {{"ExitProgman", {}}, {"Reload", {"", ""}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = setup::ParseProgmanCommands(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

// One bad spot refuses the whole text: "[A(x)] junk" yields nothing although its first command is
// well formed.
TEST(ProgmanCommands, RefusesMalformedText) {
    for (const QString text : {"CreateGroup(\"G\")", "[CreateGroup(\"G\")", "[CreateGroup\"G\"]",
                               "[(\"G\")]", "[CreateGroup(\"G)]", "[CreateGroup(\"G\" x)]",
                               "[AddItem(a,b]", "[A(x)] junk", "[AddItem(a\"b)]"}) {
        EXPECT_FALSE(setup::ParseProgmanCommands(text).has_value()) << text.toStdString();
    }
}

TEST(ProgmanCommands, ArgumentsSurviveTheCommandSyntax) {
    // Unquoted, the leading space would be trimmed and the comma would split the path in two.
    for (const QString path :
         {"/opt/quillmere/quillmere", "/home/me/My Programs/quillmere", "/opt/a,b/q",
          "/opt/q (beta)/q", "/opt/[x]/q", "/opt/\"q\"/q", " /lead", "/opt/q\nx"}) {
        const auto parsed =
            setup::ParseProgmanCommands("[AddItem(" + setup::ProgmanArgument(path) + ",T)]");
        ASSERT_TRUE(parsed.has_value()) << path.toStdString();
        EXPECT_EQ(*parsed, (Commands{{"AddItem", {path, "T"}}})) << path.toStdString();
    }
}

TEST(ProgmanCommands, IconCommandsSendThePathAsItIs) {
    EXPECT_EQ(setup::ProgmanIconCommands("/opt/tools/quillmere"),
              (QStringList{"[CreateGroup(\"Quillmere\")]", "[ShowGroup(\"Quillmere\",1)]",
                           "[AddItem(/opt/tools/quillmere,Quillmere)]"}));
    // Index 2 is the AddItem command. A space in the path needs no quotes, but a comma does.
    EXPECT_EQ(setup::ProgmanIconCommands("/home/me/my apps/quillmere")[2],
              "[AddItem(/home/me/my apps/quillmere,Quillmere)]");
    EXPECT_EQ(setup::ProgmanIconCommands("/opt/q,2/quillmere")[2],
              "[AddItem(\"/opt/q,2/quillmere\",Quillmere)]");
}

// What the file holds after "Exec=", for a program path: the escapes of the quoting, then
// those of a string value (so a backslash of the quoting is written twice).
TEST(DesktopEntry, ExecArgumentIsQuotedAndEscaped) {
    struct Case {
        QString program;
        QString exec;
    };
    // For $HOME the quoting writes \$ and the value escape doubles that backslash, so the file
    // holds \\$HOME. A percent sign is doubled without causing quotes.
    const std::vector<Case> cases = {
        {"/opt/quillmere/quillmere", "/opt/quillmere/quillmere"},
        {"/home/me/My Programs/quillmere", "\"/home/me/My Programs/quillmere\""},
        {"/opt/100%/q", "/opt/100%%/q"},
        {"/opt/$HOME/q", "\"/opt/\\\\$HOME/q\""},
        {"/opt/say \"hi\"/q", "\"/opt/say \\\\\"hi\\\\\"/q\""},
        {"/opt/back\\slash",
         "\"/opt/back\\\\\\\\slash\""},  // quoting doubles it, the value escape again
        {"/opt/`cmd`/q", "\"/opt/\\\\`cmd\\\\`/q\""},
        {"/opt/it's/q", "\"/opt/it's/q\""},
        {"/opt/new\nline", "\"/opt/new\\nline\""},
        {"/opt/a;b&c|d", "\"/opt/a;b&c|d\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setup::DesktopExecArgument(c.program), c.exec) << c.program.toStdString();
}

TEST(DesktopEntry, StringValuesEscaped) {
    EXPECT_EQ(setup::DesktopStringValue("Quillmere"), "Quillmere");
    EXPECT_EQ(setup::DesktopStringValue("a\\b\nc\td\re"), "a\\\\b\\nc\\td\\re");
    // A leading space becomes \s, because readers of the format skip blanks after the equals sign.
    EXPECT_EQ(setup::DesktopStringValue(" lead"), "\\slead");
}

}  // namespace
