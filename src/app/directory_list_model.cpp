/*
 * Numbers the lines of the directory list over two stores: the parts of the current path come
 * first, and the subdirectories follow from row ancestors_.size() on. SetDirectory fills the first
 * store and empties the second; ListSubdirectories fills the second later, resolving links and
 * sorting before it announces the rows. Each entry of starts_ is an offset into names_, so the two
 * are replaced together, between the begin and end calls that keep attached views in step.
 */
#include "app/directory_list_model.h"

#include <QFile>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/fs_probe.h"
#include "platform/name_text.h"

namespace app {

namespace {

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

// Moves a capital up by 32, so 'A' (65) becomes 'a' (97); other bytes pass unchanged.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

QString Decoded(std::string_view name) {
    return platform::DecodedName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

// QString's comparison with case ignored, as a sorted directory listing orders names;
// without decoding when both names are ASCII, where it gives the same order.
bool LessCaseIgnored(std::string_view a, std::string_view b) {
    if (IsAscii(a) && IsAscii(b)) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
    }
    return Decoded(a).compare(Decoded(b), Qt::CaseInsensitive) < 0;
}

}  // namespace

DirectoryListModel::DirectoryListModel(platform::ProbeSession& probe, QIcon open, QIcon closed,
                                       QObject* parent)
    : QAbstractListModel(parent),
      open_(std::move(open)),
      closed_(std::move(closed)),
      probe_(probe) {}

void DirectoryListModel::SetDirectory(const QString& directory) {
    beginResetModel();
    directory_ = directory;
    // "/home/me" gives "/", "home", "me"; for "/" itself the split yields nothing and the root is
    // the one ancestor.
    ancestors_ = QStringList(QStringLiteral("/"));
    ancestors_ += directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    listed_ = false;
    names_ = {};
    starts_ = {};
    endResetModel();
}

void DirectoryListModel::Unlist() {
    listed_ = false;
    // With no subdirectory rows there is no range to remove: last would come before first, which
    // beginRemoveRows does not accept.
    if (starts_.empty()) return;
    const int first = static_cast<int>(ancestors_.size());
    beginRemoveRows({}, first, first + static_cast<int>(starts_.size()) - 1);
    names_ = {};
    starts_ = {};
    endRemoveRows();
}

// Each link is asked where it leads, a question of its own: one into a file system that
// does not answer is left out, and costs no other line.
void DirectoryListModel::AddLinksToDirectories(platform::Subdirectories& read) const {
    const QString above = directory_ == QLatin1String("/") ? QString() : directory_;
    for (const std::uint32_t link : read.Links) {
        const QString path = above + QLatin1Char('/') + Decoded(read.Names.data() + link);
        if (platform::AskPathKind(probe_, path) == platform::PathAnswer::Directory)
            read.Starts.push_back(link);
    }
}

bool DirectoryListModel::ListSubdirectories() {
    if (listed_) return true;
    std::optional<platform::Subdirectories> read =
        platform::SharedProbe(probe_)->ListSubdirectories(directory_);
    // listed_ stays false here, so a later call asks the file system again.
    if (!read) return false;
    listed_ = true;
    // Links join Starts before the test for an empty list and before the sort, so a directory
    // holding nothing but links to directories still gets its rows, in order.
    AddLinksToDirectories(*read);
    if (read->Starts.empty()) return true;
    // The sort moves offsets, not names; base is used up before Names is moved away below.
    const char* base = read->Names.data();
    std::sort(read->Starts.begin(), read->Starts.end(), [base](std::uint32_t a, std::uint32_t b) {
        return LessCaseIgnored(base + a, base + b);
    });
    const int first = static_cast<int>(ancestors_.size());
    // Below "/home/me" (rows 0 to 2), two subdirectories become rows 3 and 4.
    beginInsertRows({}, first, first + static_cast<int>(read->Starts.size()) - 1);
    names_ = std::move(read->Names);
    starts_ = std::move(read->Starts);
    endInsertRows();
    return true;
}

int DirectoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ancestors_.size() + starts_.size());
}

QString DirectoryListModel::Subdirectory(std::size_t k) const {
    return Decoded(names_.data() + starts_[k]);
}

QVariant DirectoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const bool ancestor = row < static_cast<std::size_t>(ancestors_.size());
    switch (role) {
        case Qt::DisplayRole:
            // Escaped as the results list shows names, so that none reads as another.
            return platform::ShownName(ancestor ? ancestors_[static_cast<qsizetype>(row)]
                                                : Subdirectory(row - ancestors_.size()));
        case Qt::DecorationRole:
            return ancestor ? open_ : closed_;
        case kLevelRole:
            // An ancestor's level is its row; the subdirectories all share the level after the
            // last ancestor, 3 below "/home/me".
            return static_cast<int>(std::min<std::size_t>(row, ancestors_.size()));
        case kPathRole: {
            if (ancestor) {
                // For "/home/me", row 1 joins one part to "/home"; row 0 joins none and leaves
                // "/". Names stay unescaped here, as DirectoryList passes this path back to
                // SetDirectory.
                return QLatin1Char('/') +
                       ancestors_.mid(1, static_cast<qsizetype>(row)).join(QLatin1Char('/'));
            }
            // The root counts as empty text, so that its child becomes "/usr" and not "//usr".
            const QString above = directory_ == QLatin1String("/") ? QString() : directory_;
            return above + QLatin1Char('/') + Subdirectory(row - ancestors_.size());
        }
        default:
            return {};
    }
}

}  // namespace app
