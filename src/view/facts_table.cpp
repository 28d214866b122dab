/*
 * Turns the largest files or the owners held in a result's header into rows of text. In compare
 * mode the rows come from the differences between EarlierFacts and Facts, otherwise from Facts
 * alone. Both builders fill a table that starts empty and put the file or user in the last column,
 * after the figures.
 */
#include "view/facts_table.h"

#include "platform/shown_bytes.h"
#include "results_file/facts_changes.h"

namespace view {

namespace {

std::string SizeText(const DisplayUnits& units, std::int64_t bytes) {
    return FormatSize(units, tally::SizeValue::FromCount(bytes), true);
}

std::string CountText(const DisplayUnits& units, std::int64_t n) {
    return FormatSize(units, tally::SizeValue::FromCount(n), false);
}

// No value gives "-", which keeps it apart from a size of 0.
std::string SideText(const DisplayUnits& units, const std::optional<std::int64_t>& bytes) {
    return bytes ? SizeText(units, *bytes) : std::string("-");
}

void LargestFiles(const tally::DirectoryResult& r, const DisplayUnits& units, FactsTable& t) {
    const std::string& start = r.Header().ResultPath;
    if (r.Filter().CompareMode) {
        const results_file::FactsChanges changes =
            results_file::ChangesOf(r.Header().EarlierFacts, r.Header().Facts);
        t.Known = changes.LargestKnown;
        t.Heads = {"Earlier", "Later", "File"};
        for (const results_file::LargeFileChange& c : changes.Largest) {
            // Paths and Rows grow together, so a row's number also finds its path. The path kept
            // here is unescaped, fit for opening the file; only the cell gets the escaped text.
            t.Paths.push_back(start + c.Path);
            t.Rows.push_back({SideText(units, c.Earlier), SideText(units, c.Later),
                              platform::EscapedName(t.Paths.back())});
        }
        return;
    }
    // Taken from what the walk was asked, not from the list: a walk that looked and found no file
    // still counts as known.
    t.Known = r.Header().Facts.Asked.LargestFiles > 0;
    t.Heads = {"Size", "File"};
    for (const tally::LargeFile& f : r.Header().Facts.Largest) {
        t.Paths.push_back(start + f.Path);
        t.Rows.push_back({SizeText(units, f.Bytes), platform::EscapedName(t.Paths.back())});
    }
}

// Leaves Paths empty, as these rows name no file.
void Owners(const tally::DirectoryResult& r, const DisplayUnits& units, FactsTable& t) {
    if (r.Filter().CompareMode) {
        const results_file::FactsChanges changes =
            results_file::ChangesOf(r.Header().EarlierFacts, r.Header().Facts);
        t.Known = changes.OwnersKnown;
        t.Heads = {"Change", "Earlier", "Later", "User"};
        for (const results_file::OwnerChange& c : changes.Owners) {
            // Later less earlier, so an owner going from 500 bytes to 200 has a change of -300.
            t.Rows.push_back({SizeText(units, c.Later.Bytes - c.Earlier.Bytes),
                              SizeText(units, c.Earlier.Bytes), SizeText(units, c.Later.Bytes),
                              tally::OwnerText({c.Uid, c.Name, {}})});
        }
        return;
    }
    t.Known = r.Header().Facts.Asked.Owners;
    t.Heads = {"Size", "Files", "User"};
    for (const tally::OwnerTotal& o : r.Header().Facts.Owners) {
        t.Rows.push_back(
            {SizeText(units, o.Count.Bytes), CountText(units, o.Count.Files), tally::OwnerText(o)});
    }
}

}  // namespace

FactsTable MakeFactsTable(const tally::DirectoryResult& r, FactsList list,
                          const DisplayUnits& units) {
    FactsTable t;
    if (list == FactsList::LargestFiles)
        LargestFiles(r, units, t);
    else
        Owners(r, units, t);
    return t;
}

}  // namespace view
