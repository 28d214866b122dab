/*
 * Sends Program Manager macro commands through a conversation object and checks the desktop files
 * they leave in a temporary home. A link has to be opened before commands are accepted, and after
 * it is closed they are refused. Creating a group writes a .directory file; adding an item writes
 * a .desktop launcher and a .menu file that ties the launcher to the group. The tests set up the
 * home before opening the conversation and then read the files back, or check that a failed
 * transaction left no launcher and no menu behind.
 */
#include "setup/dde_client_conv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "temporary_menu_home.h"

namespace {

using setup_testing::TemporaryMenuHome;

// These paths are relative to the temporary home. The directory file is named after the group
// alone, launcher and menu after group and item.
const QString kDirectory = "data/desktop-directories/progman-Quillmere.directory";
const QString kLauncher = "data/applications/progman-Quillmere-Quillmere.desktop";
const QString kMenu = "config/menus/applications-merged/progman-Quillmere-Quillmere.menu";

setup::DdeClientConv Progman() {
    return {"PROGMAN", "PROGMAN", "PROGMAN.EXE"};
}

// The program goes in without quotes, so a path with a comma would be split into two arguments
// here.
QStringList IconCommands(const QString& program) {
    return {"[CreateGroup(\"Quillmere\")]", "[ShowGroup(\"Quillmere\",1)]",
            "[AddItem(" + program + ",Quillmere)]"};
}

// The texts of the leaf elements of a menu file, in document order, as "Element=text".
QStringList MenuElements(const QByteArray& xml) {
    QStringList elements;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        const QString name = reader.name().toString();
        // Menu and Include hold other elements, and readElementText reports an error when it meets
        // a child element. They are passed over and their children visited by the loop.
        if (name != "Menu" && name != "Include") elements << name + "=" + reader.readElementText();
    }
    // The loop also ends at malformed XML, so this check is what tells a broken file from a
    // complete one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return elements;
}

TEST(DdeClientConv, GroupAndItemBecomeMenuEntries) {
    TemporaryMenuHome home;
    auto conv = Progman();
    ASSERT_TRUE(conv.OpenLink());
    ASSERT_TRUE(conv.ExecuteMacroLines(IconCommands("/opt/tools/quillmere")));
    conv.CloseLink();

    EXPECT_EQ(home.Read(kDirectory),
              "[Desktop Entry]\nType=Directory\nName=Quillmere\nIcon=folder\n");
    EXPECT_EQ(home.Read(kLauncher),
              "[Desktop Entry]\nType=Application\nName=Quillmere\nExec=/opt/tools/quillmere\n"
              "Icon=quillmere\nTerminal=false\n");
    const QByteArray menu = home.Read(kMenu);
    EXPECT_TRUE(menu.contains("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\""));
    // The first Name belongs to the outer menu, the second to the group's submenu nested in it.
    // Directory and Filename have to match the names of the two files checked above.
    EXPECT_EQ(MenuElements(menu), (QStringList{"Name=Applications", "Name=progman-Quillmere",
                                               "Directory=progman-Quillmere.directory",
                                               "Filename=progman-Quillmere-Quillmere.desktop"}));
}

TEST(DdeClientConv, LauncherPassesTheDesktopValidator) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // An optional tool, so its absence skips the test and does not fail it.
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    TemporaryMenuHome home;
    auto conv = Progman();
    ASSERT_TRUE(conv.OpenLink());
    // Within a quoted argument a doubled quote stands for one quote and a comma does not separate.
    // The program is therefore /home/me/My $Tools (x)/q,"2" and the title is Quill mere. Spaces in
    // group and title become underscores in the file names.
    ASSERT_TRUE(
        conv.ExecuteMacroLines({"[CreateGroup(\"Disk Tools\")]",
                                "[AddItem(\"/home/me/My $Tools (x)/q,\"\"2\"\"\",Quill mere)]"}));
    for (const QString& file : {QString("data/applications/progman-Disk_Tools-Quill_mere.desktop"),
                                QString("data/desktop-directories/progman-Disk_Tools.directory")}) {
        QProcess run;
        run.start(validator, {home.Path(file)});
        ASSERT_TRUE(run.waitForFinished());
        EXPECT_EQ(run.exitCode(), 0) << file.toStdString() << "\n" << run.readAll().toStdString();
        EXPECT_FALSE(run.readAllStandardOutput().contains("error")) << file.toStdString();
    }
    // Two layers of escaping meet here: quoting the argument puts one backslash before the dollar
    // sign and each inner quote, and the rules for string values in desktop files double it. The
    // file therefore holds two backslashes at each of these places.
    EXPECT_TRUE(home.Read("data/applications/progman-Disk_Tools-Quill_mere.desktop")
                    .contains("Exec=\"/home/me/My \\\\$Tools (x)/q,\\\\\"2\\\\\"\"\n"));
}

TEST(DdeClientConv, OpeningNeedsTheBuiltInServiceAndWritableFolders) {
    TemporaryMenuHome home;
    setup::DdeClientConv other("EXPLORER", "PROGMAN", "EXPLORER.EXE");
    EXPECT_FALSE(other.OpenLink());
    // Commands fail as long as no link is open, even well-formed ones.
    EXPECT_FALSE(other.ExecuteMacroLines({"[CreateGroup(\"G\")]"}));

    // Service and topic are matched without regard to case, and the third argument may be left
    // out.
    setup::DdeClientConv lowerCase("progman", "Progman");
    EXPECT_TRUE(lowerCase.OpenLink());
    // The folders are created by opening the link, before any command has been sent.
    EXPECT_TRUE(QDir(home.Data() + "/applications").exists());
    EXPECT_TRUE(QDir(home.Config() + "/menus/applications-merged").exists());
    lowerCase.CloseLink();
    EXPECT_FALSE(lowerCase.ExecuteMacroLines({"[CreateGroup(\"G\")]"}));

    TemporaryMenuHome blocked;
    blocked.BlockData();
    auto conv = Progman();
    EXPECT_FALSE(conv.OpenLink());
    EXPECT_FALSE(conv.Linked());
}

TEST(DdeClientConv, ExecuteFailsOnBadCommands) {
    struct Case {
        const char* name;
        QStringList lines;
        // Tells whether the group file is there after the failure. A malformed line or an unknown
        // command stops the whole transaction before its first command takes effect; a bad
        // argument is found only when its command runs, and the group created before it stays.
        bool writesGroup;
    };
    const std::vector<Case> cases = {
        {"malformed", {"[CreateGroup(\"G\")]", "[AddItem(/q,T"}, false},
        {"unknown command", {"[CreateGroup(\"G\")]", "[DeleteGroup(\"G\")]"}, false},
        {"item without a group", {"[AddItem(/q,T)]"}, false},
        {"group never created", {"[ShowGroup(\"Nowhere\",1)]"}, false},
        {"show command out of range", {"[CreateGroup(\"G\")]", "[ShowGroup(\"G\",9)]"}, true},
        {"item without a program", {"[CreateGroup(\"G\")]", "[AddItem(,T)]"}, true},
        {"too many arguments", {"[CreateGroup(\"G\")]", "[AddItem(/q,T,/icon)]"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, so that a group file left by one cannot satisfy the check of
        // the next.
        TemporaryMenuHome home;
        auto conv = Progman();
        ASSERT_TRUE(conv.OpenLink());
        EXPECT_FALSE(conv.ExecuteMacroLines(c.lines));
        // Whatever the error, neither a launcher nor a menu file may remain.
        EXPECT_EQ(QDir(home.Data() + "/applications").entryList(QDir::Files), QStringList());
        EXPECT_EQ(QDir(home.Config() + "/menus/applications-merged").entryList(QDir::Files),
                  QStringList());
        EXPECT_EQ(!home.Read("data/desktop-directories/progman-G.directory").isEmpty(),
                  c.writesGroup);
    }
}

TEST(DdeClientConv, ItemsOfOneGroupInSeparateTransactionsAllStay) {
    TemporaryMenuHome home;
    auto conv = Progman();
    ASSERT_TRUE(conv.OpenLink());
    // Without a title, the item takes the last part of the program path, here one, as its name and
    // in its file names.
    ASSERT_TRUE(conv.ExecuteMacroLines({"[CreateGroup(\"G\")]", "[AddItem(/usr/bin/one)]"}));
    // ShowGroup is enough to choose the group again in a later transaction; it need not be created
    // a second time.
    ASSERT_TRUE(conv.ExecuteMacroLines({"[ShowGroup(\"G\",1)]", "[AddItem(/usr/bin/two,Second)]"}));
    EXPECT_TRUE(home.Read("data/applications/progman-G-one.desktop")
                    .contains("Name=one\nExec=/usr/bin/one\n"));
    EXPECT_TRUE(home.Read("data/applications/progman-G-Second.desktop")
                    .contains("Name=Second\nExec=/usr/bin/two\n"));
    // Index 1 is the name of the submenu, after that of the outer menu. Each item has a menu file
    // of its own, and the same submenu name in both lets the desktop merge them into one group.
    EXPECT_EQ(
        MenuElements(home.Read("config/menus/applications-merged/progman-G-one.menu")).value(1),
        "Name=progman-G");
    EXPECT_EQ(
        MenuElements(home.Read("config/menus/applications-merged/progman-G-Second.menu")).value(1),
        "Name=progman-G");
}

TEST(DdeClientConv, FailedWriteFailsTheTransaction) {
    TemporaryMenuHome home;
    auto conv = Progman();
    ASSERT_TRUE(conv.OpenLink());
    // A folder where the launcher file should go cannot be replaced by the launcher.
    ASSERT_TRUE(QDir().mkpath(home.Path(kLauncher)));
    EXPECT_FALSE(conv.ExecuteMacroLines(IconCommands("/opt/tools/quillmere")));
    EXPECT_TRUE(QDir(home.Path(kLauncher)).exists());
    // No menu file may be written for a launcher that could not be, or the menu would refer to an
    // entry that does not exist.
    EXPECT_TRUE(home.Read(kMenu).isEmpty());
}

}  // namespace
