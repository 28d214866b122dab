// Open and both compare buttons on the main window offscreen, with scripted dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "../testing/table_builder.h"
#include "../testing/test_services.h"
#include "main_window_fixture.h"
#include "results_file/dialog_folder.h"
#include "results_file/results_file.h"
#include "tally/roll_up.h"

namespace {

using platform::OpenDialog;

// Each test queues answers in openScript before it clicks a button, then reads the outcome from
// three places: the requests recorded in Answered, the result held by the form, and the texts in
// messages. An answer must be queued before the click that uses it, and two answers are used in
// the order they were queued. Save writes the input files, so the sizes expected after a
// comparison can be worked out from its arguments.
class ResultsCommands : public app_testing::MainWindowFixture {
protected:
    // A result of the root and two subdirectories, saved under name.
    QString Save(const QString& name, const std::string& path, long double bSize) {
        // b is put in before a, so a list that comes back as a, b shows that sorting took place.
        // bSize is the size given to a; b has 5000 in every file.
        tally::DirectoryResult t;
        testing_support::BuildTable(t, {{-1, "", 1, 100}, {0, "b", 1, 5000}, {0, "a", 1, bSize}},
                                    {path, 738000.5, 0});
        // Rolling up comes before writing so that the root's total takes in its subdirectories:
        // 100 + 5000 + 900 = 6000 for a bSize of 900.
        tally::RollUp(t);
        const QString file = dir_.filePath(name);
        EXPECT_EQ(results_file::WriteResultsFile(testing_support::TestServices().Get(), t, file),
                  tally::Outcome::Done);
        return file;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Record 0 is the root, so the names start at 1, and LastIndex is itself a valid index.
        for (std::int32_t i = 1; i <= form.Result().LastIndex(); ++i)
            names.emplace_back(form.Result().Record(i).Name.View());
        return names;
    }

    QTemporaryDir dir_;
    // A reference to the fixture's own script, not a copy: answers queued here are the ones the
    // window's open dialog gets.
    testing_support::DialogScript<OpenDialog, QString>& openScript = dialogs.Open;
};

TEST_F(ResultsCommands, OpenReadsSortsAndShowsTheChosenFile) {
    const QString file = Save("r.QMF", "/data/", 900);
    RunCommandLine({"-V" + dir_.filePath("shown.QMF")});  // showing saves it instead
    Group("sortGroup")->SetItemIndex(0);
    openScript.Confirm(file);
    Button("openButton")->click();

    // This has to stop the test on failure, since the next line takes the first element.
    ASSERT_EQ(openScript.Answered.size(), 1u);
    const OpenDialog& asked = openScript.Answered[0];
    EXPECT_EQ(asked.Title, "Open Quillmere File");
    EXPECT_EQ(asked.Filter,
              "Directory Files (*.qmf)|*.qmf;*.QMF|Disk usage exports (*.json *.json.gz)|*.json;"
              "*.json.gz");
    EXPECT_EQ(asked.DefaultExt, "qmf");
    EXPECT_EQ(asked.InitialDir, results_file::InitialDialogFolder());
    EXPECT_TRUE(asked.FileName.isEmpty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(QFile::exists(dir_.filePath("shown.QMF")));
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(ResultsCommands, OpenKeepsTheResultOnCancelAndOnABadFilter) {
    RunCommandLine({Save("r.QMF", "/data/", 900)});  // a given name: no dialog
    EXPECT_TRUE(openScript.Answered.empty());
    ASSERT_EQ(form.Result().LastIndex(), 2);

    openScript.Cancel();
    Button("openButton")->click();
    EXPECT_EQ(form.Result().LastIndex(), 2);

    Edit("filterEdit")->setText("1K");
    // The file is read again because the filter field is taken up by a reading, not by typing.
    // This leaves a threshold in the result that the refused 10KK below must not replace.
    RunCommandLine({Save("r.QMF", "/data/", 900)});
    ASSERT_EQ(form.Result().Filter().ListThreshold, tally::kSizeKilo);
    Edit("filterEdit")->setText("10KK");
    Button("openButton")->click();
    EXPECT_EQ(messages.Texts(), std::vector<QString>{"Invalid Filter Value - 10KK"});
    EXPECT_EQ(form.Result().LastIndex(), 2);
    EXPECT_EQ(form.Result().Filter().ListThreshold, tally::kSizeKilo);
}

TEST_F(ResultsCommands, OpenAndBothCompareButtonsReadExportsWithTheClusterField) {
    QTemporaryDir tree;
    ASSERT_TRUE(QDir(tree.path()).mkpath("sub"));
    QFile f(tree.filePath("sub/file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, 'x'));
    // Closing flushes the buffered bytes, so the later comparison with the disk finds all 300.
    f.close();
    // Exports of the tree before the file grew to 300 bytes, and before it shrank again.
    const auto exportOf = [&](const char* name, int size) {
        const QString file = dir_.filePath(QLatin1String(name));
        // The file is closed when out goes out of scope at the return, so the export is complete
        // before a button reads it.
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // The root is named by the full path of the tree, which lets the comparison with the disk
        // find the directory to walk.
        out.write("[1,2,{},[{\"name\":\"" + QFile::encodeName(tree.path()) +
                  "\"},[{\"name\":\"sub\"},{\"name\":\"file\",\"asize\":" +
                  QByteArray::number(size) + "}]]]");
        return file;
    };
    // This name has no extension and the other ends in .json; both must be read as exports.
    const QString earlier = exportOf("earlier", 100);
    const QString later = exportOf("later.json", 9000);
    RunCommandLine({"-Z", "-V" + dir_.filePath("shown.QMF")});

    Edit("clusterSizeEdit")->setText("4K");
    openScript.Confirm(earlier);
    Button("openButton")->click();
    ASSERT_EQ(form.Result().LastIndex(), 1);
    EXPECT_EQ(form.Result().Record(0).TotalSize, tally::SizeValue::Narrow(2 * 4096));

    openScript.Confirm(earlier);
    openScript.Confirm(later);
    Button("compareFilesButton")->click();
    EXPECT_TRUE(form.Result().Filter().CompareMode);
    // With 4K clusters the file's 100 bytes take 4096 and its 9000 bytes take 12288, and the
    // difference is 8192.
    EXPECT_EQ(form.Result().Record(0).TotalSize, tally::SizeValue::Narrow(8192));

    // With a cluster size of 0 sizes are not rounded, so the comparison gives the plain 300 - 100
    // = 200 bytes.
    Edit("clusterSizeEdit")->setText("0");
    openScript.Confirm(earlier);
    Button("compareButton")->click();  // with the present state of the tree
    EXPECT_TRUE(form.Result().Filter().CompareMode);
    ASSERT_EQ(form.Result().LastIndex(), 1);
    EXPECT_EQ(form.Result().Record(1).TotalSize, tally::SizeValue::Narrow(200));
    EXPECT_TRUE(messages.Calls.empty());

    // A cluster field that is no size stops the reading of an export only.
    Edit("clusterSizeEdit")->setText("4Q");
    openScript.Confirm(later);
    Button("openButton")->click();
    EXPECT_EQ(messages.Texts(), std::vector<QString>{"Invalid Cluster Value - 4Q"});
    ASSERT_EQ(form.Result().LastIndex(), 1);  // the former result is kept
    EXPECT_EQ(form.Result().Record(1).TotalSize, tally::SizeValue::Narrow(200));
    // Emptied so that the last check speaks only of the reading that follows, which is done with
    // 4Q still in the field.
    messages.Calls.clear();
    RunCommandLine({Save("r.QMF", "/data/", 900)});
    EXPECT_EQ(form.Result().LastIndex(), 2);
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(ResultsCommands, CompareTwoFilesRetitlesTheOpenDialogAndPutsItBack) {
    const QString first = Save("1.QMF", "/data/", 900);
    const QString second = Save("2.QMF", "/data/", 1900);
    openScript.Confirm(first);
    openScript.Confirm(second);
    Group("sortGroup")->SetItemIndex(1);
    Button("compareFilesButton")->click();
    ASSERT_EQ(openScript.Answered.size(), 2u);
    EXPECT_EQ(openScript.Answered[0].Title, "Open 1st Directory Record");
    EXPECT_EQ(openScript.Answered[1].Title, "Open 2nd Directory Record");
    EXPECT_TRUE(form.Result().Filter().CompareMode);
    // The two files differ only in a, so the root's change is 1900 - 900 = 1000.
    EXPECT_EQ(form.Result().Record(0).TotalSize, tally::SizeValue::Narrow(1000));
    openScript.Cancel();
    Button("openButton")->click();
    ASSERT_EQ(openScript.Answered.size(), 3u);
    EXPECT_EQ(openScript.Answered[2].Title, "Open Quillmere File");

    // The record of requests starts again from nothing, so the counts below are 1 and 2 rather
    // than 4 and 5.
    openScript.Reset();
    openScript.Cancel();
    Button("compareFilesButton")->click();
    // Cancelling the first dialog ends the command: the second file is not asked for.
    EXPECT_EQ(openScript.Answered.size(), 1u);
    // Open's own dialog has its own title again.
    openScript.Cancel();
    Button("openButton")->click();
    ASSERT_EQ(openScript.Answered.size(), 2u);
    EXPECT_EQ(openScript.Answered[1].Title, "Open Quillmere File");
    EXPECT_TRUE(messages.Calls.empty());
}

TEST_F(ResultsCommands, CompareWithTheDiskWalksTheSavedStartDirectory) {
    QTemporaryDir tree;
    QDir(tree.path()).mkpath("sub");
    QFile f(tree.filePath("sub/file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, 'x'));
    f.close();
    RunCommandLine({"-Z", "-V" + dir_.filePath("walk.QMF")});  // the walk shown is saved
    ASSERT_TRUE(form.SetDirectory(tree.path()));
    Edit("clusterSizeEdit")->setText("0");
    Group("sortGroup")->SetItemIndex(0);
    Button("startButton")->click();
    ASSERT_TRUE(QFile::exists(dir_.filePath("walk.QMF")));

    // Appending keeps the 300 bytes already saved in walk.QMF's totals, and the file grows to 500.
    f.open(QIODevice::Append);
    f.write(QByteArray(200, 'y'));
    f.close();
    ASSERT_TRUE(form.SetDirectory(QDir::rootPath()));  // the list looks elsewhere
    // Differs from the order 0 used for the saved walk, so finding 2 afterwards shows the user's
    // choice was restored.
    Group("sortGroup")->SetItemIndex(2);
    openScript.Confirm(dir_.filePath("walk.QMF"));
    Button("compareButton")->click();

    EXPECT_TRUE(messages.Calls.empty());
    // The list was moved to the root directory above, so only the comparison can have brought it
    // back to the tree.
    EXPECT_EQ(form.CurrentDirectory(), tree.path());
    EXPECT_EQ(Group("sortGroup")->ItemIndex(), 2);  // set back after the walk by name
    ASSERT_EQ(openScript.Answered.size(), 1u);
    EXPECT_EQ(openScript.Answered[0].Title, "Open Quillmere File");
    EXPECT_TRUE(form.Result().Filter().CompareMode);
    ASSERT_EQ(form.Result().LastIndex(), 1);
    EXPECT_EQ(form.Result().Record(1).Name.View(), "sub");
    // The growth since the saved walk: 500 - 300.
    EXPECT_EQ(form.Result().Record(1).TotalSize, tally::SizeValue::Narrow(200));

    // The list still stands at the tree, so the same directory is walked and its full 500 bytes
    // are shown, not the difference.
    Button("startButton")->click();  // a walk after a comparison is a plain result
    EXPECT_FALSE(form.Result().Filter().CompareMode);
    EXPECT_EQ(form.Result().Record(1).TotalSize, tally::SizeValue::Narrow(500));
}

}  // namespace
