#include "results_file/combine.h"

#include <QFile>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "results_file/results_file.h"
#include "tally/graft.h"
#include "tally/roll_up.h"
#include "tally/tree_walk.h"

namespace results_file {

namespace {

constexpr const char* kNoMemory = "There is not enough memory for the directory table.";

tally::Outcome Fail(const QString& text) {
    platform::MessageDlg(text, platform::MsgKind::Error, platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}

QString Shown(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The record of piece at the path below its start (components separated by "/", each
// matched with the name as the piece stores it: as on disk, or in an older file's display
// form); -1 when there is none.
std::int32_t RecordAt(const tally::DirectoryResult& piece, std::string_view below) {
    const bool exact = piece.Header().Making.ExactNames;
    std::int32_t at = 0;
    while (!below.empty()) {
        const std::size_t slash = below.find('/');
        const std::string_view component = below.substr(0, slash);
        const std::string name = exact ? std::string(component) : tally::DisplayName(component);
        below = slash == std::string_view::npos ? std::string_view() : below.substr(slash + 1);
        if (name.empty()) continue;
        const tally::TDirRecord& rec = piece.Record(at);
        std::int32_t found = -1;
        for (std::int32_t c = rec.FirstChild; c <= rec.LastChild && found < 0; ++c)
            if (piece.Record(c).Name.View() == name) found = c;
        if (found < 0) return -1;
        at = found;
    }
    return at;
}

// The piece (of the first `count`) whose start path holds path deepest; -1 for none.
int HoldingPiece(const std::vector<std::unique_ptr<tally::DirectoryResult>>& pieces,
                 std::size_t count, const std::string& path) {
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& start = pieces[k]->Header().ResultPath;
        if (path.size() > start.size() && path.compare(0, start.size(), start) == 0 &&
            start.size() >= bestLength) {
            best = static_cast<int>(k);
            bestLength = start.size();
        }
    }
    return best;
}

}  // namespace

tally::Outcome CombineResults(tally::DirectoryResult& r, const QString& top,
                              const QStringList& subs) {
    r.FreeDirRecords();
    std::vector<std::unique_ptr<tally::DirectoryResult>> pieces;
    QStringList names{top};
    names += subs;
    for (const QString& name : names) {
        pieces.push_back(std::make_unique<tally::DirectoryResult>());
        if (ReadResultsFile(*pieces.back(), name) != tally::Outcome::Done)
            return tally::Outcome::Failed;
    }
    tally::TreeGraft graft(*pieces[0]);
    for (std::size_t k = 1; k < pieces.size(); ++k) {
        const std::string& path = pieces[k]->Header().ResultPath;
        const int into = HoldingPiece(pieces, k, path);
        const std::int32_t at =
            into < 0
                ? -1
                : RecordAt(*pieces[static_cast<std::size_t>(into)],
                           std::string_view(path).substr(
                               pieces[static_cast<std::size_t>(into)]->Header().ResultPath.size()));
        if (at < 0) {
            return Fail(QStringLiteral("The results file ") + names[static_cast<qsizetype>(k)] +
                        QStringLiteral(" holds ") + Shown(path) +
                        QStringLiteral(", which is not a directory of ") + top +
                        QStringLiteral(". Nothing has been combined."));
        }
        graft.Graft(into, at, graft.AddPiece(*pieces[k]));
    }
    const tally::ResultHeader& h = pieces[0]->Header();
    r.SetResultPath(h.ResultPath);
    r.SetResultTime(h.ResultTime);
    r.SetFreeSpace(h.FreeSpace);
    tally::ResultMaking making = h.Making;
    for (const auto& piece : pieces)
        making.ExactNames = making.ExactNames && piece->Header().Making.ExactNames;
    r.SetMaking(std::move(making));
    r.ResetShape();
    if (!graft.Build(r)) {
        r.FreeDirRecords();
        return Fail(QLatin1String(kNoMemory));
    }
    tally::RollUp(r);
    return tally::Outcome::Done;
}

}  // namespace results_file
