// The Largest Files and Owners lists of the results window: their texts made from a result
// and a comparison, and the dialog that shows them as a table with each file's commands.
#include "view/forms/file_facts_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include "../testing/find_child.h"
#include "../testing/recording_desktop.h"
#include "../testing/recording_owner.h"
#include "../testing/scripted_messages.h"
#include "../testing/table_builder.h"
#include "platform/help.h"
#include "test_regional.h"
#include "view/facts_table.h"
#include "view/forms/results_window.h"

using view::FactsList;
using Cells = std::vector<std::vector<std::string>>;

namespace {

// Turns a result's file facts into text tables with MakeFactsTable and shows them in
// FileFactsDialog and the results window. The fixture fills one result with two files and two
// owners, and Table converts it in plain bytes with comma grouping. The tests replace the facts or
// switch on the comparison filter before they call Table again, because a table holds the texts of
// the moment it was made. Dialog tests then read the widgets and the recorded desktop calls.
class FileFactsLists : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::BuildTable(r_, testing_support::FromTree({"", 1, 100, {{"a", 1, 5, {}}}}));
        tally::FileFacts facts;
        facts.Asked = {2, true, true};
        facts.Largest = {{2048000, "a/big"}, {100, "top"}};
        // The entry's pair is file count and size, the reverse of the table's columns: {2,
        // 2048100} appears as "2,048,100", "2". The second owner is listed under its number, 4242.
        facts.Owners = {{0, "root", {2, 2048100}}, {4242, "", {1, 1}}};
        r_.SetFacts(facts);
    }
    view::FactsTable Table(FactsList list) const {
        return view::MakeFactsTable(r_, list, view::UnitsFromGroups(0, 0, regional_.Separators()));
    }

    view_test::TestRegional regional_{",", "."};
    tally::DirectoryResult r_;
};

}  // namespace

TEST_F(FileFactsLists, AResultListsItsFilesAndOwnersAndAComparisonWhatChanged) {
    const view::FactsTable files = Table(FactsList::LargestFiles);
    EXPECT_TRUE(files.Known);
    EXPECT_EQ(files.Heads, (std::vector<std::string>{"Size", "File"}));
    EXPECT_EQ(files.Rows, (Cells{{"2,048,000", "/data/a/big"}, {"100", "/data/top"}}));
    // Paths runs parallel to Rows, so a row number finds the file to copy or open. Owners have no
    // file, hence no paths.
    EXPECT_EQ(files.Paths, (std::vector<std::string>{"/data/a/big", "/data/top"}));
    const view::FactsTable owners = Table(FactsList::Owners);
    EXPECT_EQ(owners.Heads, (std::vector<std::string>{"Size", "Files", "User"}));
    EXPECT_EQ(owners.Rows, (Cells{{"2,048,100", "2", "root"}, {"1", "1", "4242"}}));
    EXPECT_TRUE(owners.Paths.empty());

    // The same result compared with one in which a/big was smaller and "old" was in the list.
    tally::FileFacts earlier = r_.Header().Facts;
    earlier.Largest = {{1024000, "a/big"}, {512000, "old"}};
    earlier.Owners = {{0, "root", {2, 1536100}}, {4242, "", {1, 1}}};
    // Copied before SetFacts replaces the facts in the header, so that they can be put back as the
    // later side.
    const tally::FileFacts later = r_.Header().Facts;
    r_.SetFacts(earlier);
    // KeepAsEarlier takes the facts set at that moment, so the earlier ones must go in first and
    // the later ones after it.
    r_.KeepAsEarlier();
    r_.SetFacts(later);
    tally::ListingFilter filter;
    filter.CompareMode = true;
    r_.SetFilter(filter);
    const view::FactsTable changedFiles = Table(FactsList::LargestFiles);
    EXPECT_EQ(changedFiles.Heads, (std::vector<std::string>{"Earlier", "Later", "File"}));
    // A file found in only one of the two lists stays in the table, with "-" on the side where it
    // is missing.
    EXPECT_EQ(changedFiles.Rows, (Cells{{"1,024,000", "2,048,000", "/data/a/big"},
                                        {"-", "100", "/data/top"},
                                        {"512,000", "-", "/data/old"}}));
    // The first column is the change, 2,048,100 - 1,536,100 = 512,000. Owner 4242 is the same on
    // both sides and gets no row.
    EXPECT_EQ(Table(FactsList::Owners).Rows,
              (Cells{{"512,000", "1,536,100", "2,048,100", "root"}}));

    r_.SetFacts({});
    // Facts that were never gathered are told apart from an empty list by Known, even though
    // earlier facts are still kept.
    EXPECT_FALSE(Table(FactsList::LargestFiles).Known);
}

// A file's path is shown as the results list shows names, escaped, so that none reads as
// another; Copy Path and Open in File Manager still take it as it is on disk.
TEST_F(FileFactsLists, PathsAreShownEscapedAndHandedOutAsTheyAre) {
    tally::FileFacts facts = r_.Header().Facts;
    // Each name is misleading in its own way. U+202E reverses the text after it, so the first
    // would read as "rtlexe.jpg"; a newline would break the row; the lone byte e9 is not valid
    // UTF-8; and a space at the end cannot be seen.
    facts.Largest = {{300,
                      "rtl\u202e"
                      "gpj.exe"},
                     {200, "new\nline"},
                     {100, "caf\xe9"},
                     {50, "file "}};
    r_.SetFacts(facts);
    const view::FactsTable files = Table(FactsList::LargestFiles);
    EXPECT_EQ(files.Rows, (Cells{{"300", "/data/rtl\\u202egpj.exe"},
                                 {"200", "/data/new\\x0aline"},
                                 {"100", "/data/caf\\xe9"},
                                 {"50", "/data/file\\x20"}}));
    // Paths keeps the raw bytes, since an escaped path would name a different file or none.
    EXPECT_EQ(files.Paths,
              (std::vector<std::string>{"/data/rtl\u202e"
                                        "gpj.exe",
                                        "/data/new\nline", "/data/caf\xe9", "/data/file "}));
}

TEST_F(FileFactsLists, TheDialogIsATableWhoseFileRowsCopyAndOpenTheirPaths) {
    testing_support::RecordingDesktop desktop;
    testing_support::ScriptedMessages messages;
    view::FileFactsDialog files(nullptr, Table(FactsList::LargestFiles), FactsList::LargestFiles,
                                desktop, messages);
    auto* table = testing_support::Child<QTableWidget>(files, "factsTable");
    ASSERT_TRUE(table);
    EXPECT_EQ(files.windowTitle(), "Largest Files");
    // Asks for what a screen reader gets: the name of the table, its rows without the heading and
    // the column titles.
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(table);
    ASSERT_TRUE(shown && shown->tableInterface());
    EXPECT_EQ(shown->text(QAccessible::Name), "Largest Files");
    EXPECT_EQ(shown->tableInterface()->rowCount(), 2);
    EXPECT_EQ(shown->tableInterface()->columnDescription(1), "File");
    // Copy and open both work on the current row, here row 1 with /data/top.
    table->setCurrentCell(1, 0);
    files.CopyCurrentPath();
    EXPECT_EQ(QApplication::clipboard()->text(), "/data/top");
    // A reference to the recorder's list, so the click that follows shows up in it.
    const std::vector<QUrl>& opened = desktop.Opened;
    testing_support::Child<QPushButton>(files, "openButton")->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), "/data");  // the folder that holds it

    view::FileFactsDialog owners(nullptr, Table(FactsList::Owners), FactsList::Owners, desktop,
                                 messages);
    // isHidden is true only for a button hidden on its own account. isVisible would be false for
    // all of them, as the dialog is not shown here.
    EXPECT_TRUE(testing_support::Child<QPushButton>(owners, "copyPathButton")->isHidden());
    EXPECT_EQ(testing_support::Child<QTableWidget>(owners, "factsTable")->rowCount(), 2);
}

TEST_F(FileFactsLists, TheResultsWindowOpensThemByTheirKeys) {
    view::ResultsWindow form{r_, regional_.Services()};
    testing_support::RecordingOwner owner;
    // The window is prepared before it is shown, and its actions are looked up only afterwards.
    form.PrepareResults({}, owner);
    form.show();
    for (const auto& [text, keys, dialog] :
         {std::tuple{"&Largest Files...", QKeySequence(Qt::CTRL | Qt::Key_L), "largestFilesDialog"},
          std::tuple{"O&wners...", QKeySequence(Qt::CTRL | Qt::Key_U), "ownersDialog"}}) {
        QAction* action = nullptr;
        for (QAction* a : form.actions())
            if (a->text() == QString::fromLatin1(text)) action = a;
        ASSERT_TRUE(action) << text;
        EXPECT_EQ(action->shortcut(), keys);
        QString seen;
        // Must be queued before trigger, which does not return until the modal dialog closes. The
        // timer notes the dialog's name and accepts it, so seen is filled when trigger comes back.
        QTimer::singleShot(0, [&seen] {
            if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = shown->objectName();
                shown->accept();
            }
        });
        action->trigger();
        EXPECT_EQ(seen, QString::fromLatin1(dialog));
    }
}
