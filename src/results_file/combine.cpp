#include "results_file/combine.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "platform/name_text.h"
#include "platform/services.h"
#include "results_file/comparison.h"
#include "results_file/making_text.h"
#include "results_file/results_file.h"
#include "tally/graft.h"
#include "tally/roll_up.h"
#include "tally/tree_walk.h"

namespace results_file {

namespace {

constexpr const char* kNoMemory = "There is not enough memory for the directory table.";

tally::Outcome Fail(platform::MessageResponder& boxes, const QString& text) {
    platform::MessageDlg(boxes, text, platform::MsgKind::Error, platform::MsgButtons::Ok);
    return tally::Outcome::Failed;
}

QString Shown(const std::string& path) {
    return platform::NameText(path);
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

// The piece of those grafted whose start path holds path deepest; -1 for none.
int HoldingPiece(const std::vector<std::unique_ptr<tally::DirectoryResult>>& pieces,
                 const std::vector<std::size_t>& grafted, const std::string& path) {
    int best = -1;
    std::size_t bestLength = 0;
    for (const std::size_t k : grafted) {
        const std::string& start = pieces[k]->Header().ResultPath;
        if (path.size() > start.size() && path.compare(0, start.size(), start) == 0 &&
            start.size() >= bestLength) {
            best = static_cast<int>(k);
            bestLength = start.size();
        }
    }
    return best;
}

using Pieces = std::vector<std::unique_ptr<tally::DirectoryResult>>;

// Reads file into r counting as counting says (for an export); a box the reader shows is
// told as this file's, in one box that names it, and a file cut short is refused too.
tally::Outcome ReadPiece(const platform::Services& services, tally::DirectoryResult& r,
                         const QString& file, tally::Counting counting,
                         const ReadWatcher& watcher) {
    tally::Outcome read = tally::Outcome::Failed;
    std::vector<platform::MessageBoxCall> calls;
    {
        platform::HeldMessages held;
        read = ReadResultsFile(platform::WithMessages(services, held), r, file, counting,
                               WatchOf(watcher, file));
        calls = held.Calls();
    }
    if (read == tally::Outcome::Done && calls.empty()) return read;
    return Fail(services.Messages,
                QStringLiteral("The results file ") + file + QStringLiteral(" cannot be combined") +
                    (calls.empty() ? QStringLiteral(".") : QStringLiteral(": ") + calls[0].Text) +
                    QStringLiteral(" Nothing has been combined."));
}

// Why piece (of file) cannot go into top (of topFile): a comparison, or counted another way
// than top; "" when it can.
QString Unfit(const tally::DirectoryResult& piece, const QString& file,
              const tally::DirectoryResult& top, const QString& topFile) {
    if (IsSavedComparison(piece))
        return QStringLiteral("The results file ") + file +
               QStringLiteral(" holds a comparison, not a walk.");
    const std::optional<tally::Counting>& way = piece.Header().Making.Counted;
    const std::optional<tally::Counting>& topWay = top.Header().Making.Counted;
    if (way && topWay && !tally::SameCounting(*way, *topWay))
        return QStringLiteral("The results file ") + file + QStringLiteral(" was counted as ") +
               WayText(*way) + QStringLiteral(", but ") + topFile + QStringLiteral(" as ") +
               WayText(*topWay) +
               QStringLiteral(". Results counted in different ways cannot be combined.");
    return {};
}

// The order in which the subtrees go in: each after every one whose start path is shorter,
// so that one inside another finds it there; the order given among those of one length.
std::vector<std::size_t> GraftOrder(const Pieces& pieces) {
    std::vector<std::size_t> order;
    for (std::size_t k = 1; k < pieces.size(); ++k) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&pieces](std::size_t a, std::size_t b) {
        return pieces[a]->Header().ResultPath.size() < pieces[b]->Header().ResultPath.size();
    });
    return order;
}

}  // namespace

tally::Outcome CombineResults(const platform::Services& services, tally::DirectoryResult& r,
                              const QString& top, const QStringList& subs,
                              const ReadWatcher& watcher) {
    r.FreeDirRecords();
    Pieces pieces;
    QStringList names{top};
    names += subs;
    for (const QString& name : names) {
        pieces.push_back(std::make_unique<tally::DirectoryResult>());
        // An export among the subtrees is counted as the top result was.
        const tally::Counting counting =
            pieces[0]->Header().Making.Counted.value_or(tally::Counting{});
        if (ReadPiece(services, *pieces.back(), name, counting, watcher) != tally::Outcome::Done)
            return tally::Outcome::Failed;
        if (const QString unfit = Unfit(*pieces.back(), name, *pieces[0], top); !unfit.isEmpty())
            return Fail(services.Messages, unfit + QStringLiteral(" Nothing has been combined."));
    }
    tally::TreeGraft graft(*pieces[0]);
    std::vector<std::size_t> grafted{0};        // the pieces in, in the order they went in
    std::vector<int> number(pieces.size(), 0);  // each piece's number in the graft
    for (const std::size_t k : GraftOrder(pieces)) {
        const std::string& path = pieces[k]->Header().ResultPath;
        for (const std::size_t in : grafted) {
            if (in > 0 && pieces[in]->Header().ResultPath == path) {
                return Fail(services.Messages, QStringLiteral("The results files ") +
                                                   names[qsizetype(in)] + QStringLiteral(" and ") +
                                                   names[qsizetype(k)] +
                                                   QStringLiteral(" both hold ") + Shown(path) +
                                                   QStringLiteral(". Nothing has been combined."));
            }
        }
        const int into = HoldingPiece(pieces, grafted, path);
        const std::int32_t at =
            into < 0
                ? -1
                : RecordAt(*pieces[static_cast<std::size_t>(into)],
                           std::string_view(path).substr(
                               pieces[static_cast<std::size_t>(into)]->Header().ResultPath.size()));
        if (at < 0) {
            return Fail(services.Messages,
                        QStringLiteral("The results file ") + names[static_cast<qsizetype>(k)] +
                            QStringLiteral(" holds ") + Shown(path) +
                            QStringLiteral(", which is not a directory of ") + top +
                            QStringLiteral(". Nothing has been combined."));
        }
        number[k] = graft.AddPiece(*pieces[k]);
        graft.Graft(number[static_cast<std::size_t>(into)], at, number[k]);
        grafted.push_back(k);
    }
    const tally::ResultHeader& h = pieces[0]->Header();
    r.SetResultPath(h.ResultPath);
    r.SetResultTime(h.ResultTime);
    r.SetFreeSpace(h.FreeSpace);
    tally::ResultMaking making = h.Making;
    for (const auto& piece : pieces)
        making.ExactNames = making.ExactNames && piece->Header().Making.ExactNames;
    r.SetMaking(std::move(making));
    r.SetFacts({});  // each piece's facts are of its own subtree alone
    r.ResetShape();
    if (!graft.Build(r)) {
        r.FreeDirRecords();
        return Fail(services.Messages, QLatin1String(kNoMemory));
    }
    tally::RollUp(r);
    return tally::Outcome::Done;
}

}  // namespace results_file
