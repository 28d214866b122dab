// build/quillmere drawing a result as a treemap for a nightly job: an SVG picture beside
// the other outputs, or alone, or on standard output, a PNG one, and the names it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "../testing/fixture_files.h"
#include "quillmere_process.h"

namespace {

using e2e::RunOutcome;
using e2e::RunQuillmere;

class TreemapRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        tree_ = dir_.filePath("srv");
        for (const char* d : {"media", "a<&b", "logs"}) ASSERT_TRUE(QDir(tree_).mkpath(d));
        Write("media/film", 600000);
        Write("a<&b/data", 300000);
        Write("logs/x", 100000);
    }
    void Write(const QString& name, qint64 size) {
        testing_support::WriteFile((tree_ + '/' + name).toStdString(), size);
    }

    QTemporaryDir dir_;
    QString tree_;
};

// The picture's rectangles and texts, read as XML: a picture that is no well-formed SVG
// fails here.
struct Picture {
    int Rects = 0;
    std::map<QString, int> Texts;
    bool WellFormed = false;
};

Picture ReadSvg(const QByteArray& svg) {
    Picture p;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("rect")) ++p.Rects;
        if (xml.name() == QLatin1String("text")) ++p.Texts[xml.readElementText()];
    }
    p.WellFormed = !xml.hasError();
    return p;
}

TEST_F(TreemapRun, DrawsTheResultBesideTheResultsFileAndAlone) {
    const QString svg = dir_.filePath("map.svg");
    const QString qmf = dir_.filePath("r.qmf");
    const RunOutcome both = RunQuillmere({"-L0", "-K", "--treemap=" + svg, "-V" + qmf, tree_});
    ASSERT_TRUE(both.Finished);
    EXPECT_EQ(both.ExitCode, 0) << both.Err.toStdString();
    EXPECT_EQ(both.Out, "");
    EXPECT_TRUE(QFile::exists(qmf));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Picture p = ReadSvg(file.readAll());
    EXPECT_TRUE(p.WellFormed);
    EXPECT_EQ(p.Rects, 4);  // the start directory and its three, which hold files alone
    EXPECT_EQ(p.Texts[tree_ + "/  977K"], 1);
    EXPECT_EQ(p.Texts["media  586K"], 1);
    EXPECT_EQ(p.Texts["a<&b  293K"], 1);  // escaped in the file, read back whole

    // Alone, on standard output: no listing beside it.
    const RunOutcome alone = RunQuillmere({"-L0", "--treemap=-", tree_});
    ASSERT_TRUE(alone.Finished);
    EXPECT_EQ(alone.ExitCode, 0) << alone.Err.toStdString();
    EXPECT_TRUE(alone.Out.startsWith("<?xml"));
    EXPECT_EQ(ReadSvg(alone.Out.toUtf8()).Rects, 4);
}

// A name ending in .png is a PNG picture of the same size, drawn by the window program
// that the run starts without a display.
TEST_F(TreemapRun, APngNameGivesAPngPicture) {
    const QString png = dir_.filePath("map.PNG");
    const RunOutcome run = RunQuillmere({"-L0", "--treemap=" + png, tree_});
    ASSERT_TRUE(run.Finished);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, "");
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(24);
    ASSERT_EQ(head.size(), 24);
    EXPECT_EQ(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // The header chunk: width and height, big-endian.
    EXPECT_EQ(head.mid(16, 8), QByteArray("\0\0\x06\x40\0\0\x03\xe8", 8));  // 1600 x 1000
}

TEST_F(TreemapRun, RefusesAPictureItCannotWrite) {
    struct Case {
        QStringList Arguments;
        const char* Says;
    };
    for (const Case& c : {Case{{"--treemap=map.gif", tree_}, "a file ending in .svg or .png, or -"},
                          Case{{"--treemap=-", "--format=csv", tree_}, "cannot both go"}}) {
        const RunOutcome run = RunQuillmere(c.Arguments);
        ASSERT_TRUE(run.Finished);
        EXPECT_EQ(run.ExitCode, 2) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(c.Says)) << run.Err.toStdString();
        EXPECT_EQ(run.Out, "");
    }
}

}  // namespace
