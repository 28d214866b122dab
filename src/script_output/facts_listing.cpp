/*
 * Turns the largest files, owners and age spans of a result, or the differences between two
 * results, into JSON members, CSV sections or aligned text, all appended to a string the caller
 * owns. ShownFacts first cuts what was asked down to what the result holds, and the append
 * functions take such a value as their switch for each section. The fact writers read the totals
 * directly, while the change writers also need the comparison's own known flags. All of them put
 * the start path directly before each file's path, and the small helpers at the top keep counts,
 * paths and absent amounts alike between them.
 */
#include "script_output/facts_listing.h"

#include <algorithm>

#include "platform/shown_bytes.h"
#include "script_output/listing_parts.h"
#include "script_output/text_bytes.h"
#include "view/text/facts_text.h"

namespace script_output {

namespace {

// Heads and rows are padded with the same two widths, so changing one here moves both together.
constexpr std::size_t kSizeWidth = 15;
constexpr std::size_t kFilesWidth = 12;

// How many rows the largest files section gets: with 3 files held and 10 asked it is 3, with 50
// held and 10 asked it is 10. The cast would turn a negative count into a huge one, so callers
// test for more than zero first.
std::size_t LargestShown(const tally::FileFacts& facts, const tally::FactsAsked& shown) {
    return std::min(facts.Largest.size(), static_cast<std::size_t>(shown.LargestFiles));
}

// A file name may hold bytes that are not UTF-8, which a JSON string cannot carry exactly. Only
// then is a second member added with the raw bytes in base64, from which a reader can recover the
// real path.
void AppendJsonPath(std::string_view path, std::string& out) {
    out += "\"path\":";
    AppendJsonString(path, out);
    if (IsUtf8(path)) return;
    out += ",\"path_base64\":\"";
    AppendBase64(path, out);
    out += '"';
}

// Writes bare members with no braces and no comma before them; the caller supplies both.
void AppendJsonCount(const tally::FileCount& count, std::string& out) {
    out += "\"files\":" + std::to_string(count.Files) + ",\"size\":" + std::to_string(count.Bytes);
}

// Tests whether there is a value, not whether it is zero: an empty file gives "0", an absent one
// gives none. As none becomes a std::string, it must not be a null pointer.
std::string Amount(const std::optional<std::int64_t>& bytes, const char* none) {
    return bytes ? std::to_string(*bytes) : none;
}

}  // namespace

// The smaller count wins, so a result holding 20 largest files and asked for 50 gives 20, and a
// zero on either side drops the section. Owners and ages need a yes from both sides.
tally::FactsAsked ShownFacts(const tally::FileFacts& facts, const tally::FactsAsked& asked) {
    return {std::min(facts.Asked.LargestFiles, asked.LargestFiles),
            facts.Asked.Owners && asked.Owners, facts.Asked.Ages && asked.Ages};
}

// Each member begins with a comma, so the object in out must still be open and already have a
// member.
void AppendJsonFacts(const tally::FileFacts& facts, const tally::FactsAsked& shown,
                     std::string_view start, std::string& out) {
    if (shown.LargestFiles > 0) {
        out += ",\n\"largest_files\":[";
        for (std::size_t k = 0; k < LargestShown(facts, shown); ++k) {
            out += k == 0 ? "\n{" : ",\n{";
            // No separator is put between the two parts, so start has to end with the one it
            // needs.
            AppendJsonPath(std::string(start) + facts.Largest[k].Path, out);
            out += ",\"size\":" + std::to_string(facts.Largest[k].Bytes) + '}';
        }
        out += "\n]";
    }
    if (shown.Owners) {
        out += ",\n\"owners\":[";
        for (std::size_t k = 0; k < facts.Owners.size(); ++k) {
            const tally::OwnerTotal& owner = facts.Owners[k];
            out += k == 0 ? "\n{\"user\":" : ",\n{\"user\":";
            // An owner without a name is told apart by the uid that follows.
            if (owner.Name.empty())
                out += "null";
            else
                AppendJsonString(owner.Name, out);
            out += ",\"uid\":" + std::to_string(owner.Uid) + ',';
            AppendJsonCount(owner.Count, out);
            out += '}';
        }
        out += "\n]";
    }
    if (shown.Ages) {
        out += ",\n\"ages\":{\"from\":\"" + IsoFileTime(facts.AgesFrom) + '"';
        // A span without files is still written, with zeros, so the set of keys does not depend on
        // the data.
        for (int k = 0; k < tally::kAgeSpans; ++k) {
            out += std::string(",\"") + view::AgeSpanKey(k) + "\":{";
            AppendJsonCount(facts.Ages[static_cast<std::size_t>(k)], out);
            out += '}';
        }
        out += '}';
    }
}

void AppendCsvFacts(const tally::FileFacts& facts, const tally::FactsAsked& shown,
                    std::string_view start, std::string& out) {
    // Finishes a row whose first fields are already written: it brings its own leading comma and
    // the line end.
    const auto count = [&out](const tally::FileCount& c) {
        out += ',' + std::to_string(c.Files) + ',' + std::to_string(c.Bytes) + '\n';
    };
    if (shown.LargestFiles > 0) {
        out += "\nlargest_file,size\n";
        for (std::size_t k = 0; k < LargestShown(facts, shown); ++k) {
            AppendCsvField(std::string(start) + facts.Largest[k].Path, out);
            out += ',' + std::to_string(facts.Largest[k].Bytes) + '\n';
        }
    }
    if (shown.Owners) {
        out += "\nowner,uid,files,size\n";
        for (const tally::OwnerTotal& owner : facts.Owners) {
            // An empty name is passed on as it is, where JSON has null.
            AppendCsvField(owner.Name, out);
            out += ',' + std::to_string(owner.Uid);
            count(owner.Count);
        }
    }
    if (shown.Ages) {
        out += "\nage,files,size\n";
        for (int k = 0; k < tally::kAgeSpans; ++k) {
            out += view::AgeSpanKey(k);
            count(facts.Ages[static_cast<std::size_t>(k)]);
        }
    }
}

void AppendTextFacts(const tally::FileFacts& facts, const tally::FactsAsked& shown,
                     std::string_view start,
                     const std::function<std::string(tally::SizeValue)>& sizeText,
                     const std::function<std::string(std::int64_t)>& countText, std::string& out) {
    // Size comes before files here, the reverse of the CSV and JSON order, and must match the
    // order of the heads below. The three spaces line up with those before the last head.
    const auto figures = [&](const tally::FileCount& c) {
        AppendColumn(sizeText(tally::SizeValue::FromCount(c.Bytes)), kSizeWidth, out);
        AppendColumn(countText(c.Files), kFilesWidth, out);
        out += "   ";
    };
    if (shown.LargestFiles > 0) {
        out += "\nLargest Files\n";
        AppendColumn("Size", kSizeWidth, out);
        out += "   File\n";
        for (std::size_t k = 0; k < LargestShown(facts, shown); ++k) {
            AppendColumn(sizeText(tally::SizeValue::FromCount(facts.Largest[k].Bytes)), kSizeWidth,
                         out);
            out += "   ";
            platform::AppendEscapedText(std::string(start) + facts.Largest[k].Path, out);
            out += '\n';
        }
    }
    if (shown.Owners) {
        out += "\nOwners\n";
        AppendColumn("Size", kSizeWidth, out);
        AppendColumn("Files", kFilesWidth, out);
        out += "   User\n";
        for (const tally::OwnerTotal& owner : facts.Owners) {
            figures(owner.Count);
            platform::AppendEscapedText(tally::OwnerText(owner), out);
            out += '\n';
        }
    }
    if (shown.Ages) {
        out += "\nAge of the Data (last modified before " +
               view::FileTimeText(facts.AgesFrom).toStdString() + ")\n";
        AppendColumn("Size", kSizeWidth, out);
        AppendColumn("Files", kFilesWidth, out);
        out += "   Modified\n";
        for (int k = 0; k < tally::kAgeSpans; ++k) {
            figures(facts.Ages[static_cast<std::size_t>(k)]);
            out += view::AgeSpanText(k).toStdString() + '\n';
        }
    }
}

// A list that is known but unchanged is written as an empty array, while one that is not known has
// no member at all, so a reader can tell the two apart.
void AppendJsonChanges(const results_file::FactsChanges& changes, const tally::FactsAsked& shown,
                       std::string_view start, std::string& out) {
    if (shown.LargestFiles > 0 && changes.LargestKnown) {
        out += ",\n\"largest_files_changes\":[";
        // The count in shown only switches this section on; it does not limit the rows, so every
        // change held is written.
        for (std::size_t k = 0; k < changes.Largest.size(); ++k) {
            const results_file::LargeFileChange& c = changes.Largest[k];
            out += k == 0 ? "\n{" : ",\n{";
            AppendJsonPath(std::string(start) + c.Path, out);
            // A file on one side only has null for the other: absent earlier and 500 bytes later
            // gives "earlier_size":null,"later_size":500.
            out += ",\"earlier_size\":" + Amount(c.Earlier, "null") +
                   ",\"later_size\":" + Amount(c.Later, "null") + '}';
        }
        out += "\n]";
    }
    if (shown.Owners && changes.OwnersKnown) {
        out += ",\n\"owners_changes\":[";
        for (std::size_t k = 0; k < changes.Owners.size(); ++k) {
            const results_file::OwnerChange& c = changes.Owners[k];
            out += k == 0 ? "\n{\"user\":" : ",\n{\"user\":";
            if (c.Name.empty())
                out += "null";
            else
                AppendJsonString(c.Name, out);
            // Changes are later minus earlier, so an owner going from 300 bytes to 120 has a
            // size_change of -180.
            out += ",\"uid\":" + std::to_string(c.Uid) +
                   ",\"files_change\":" + std::to_string(c.Later.Files - c.Earlier.Files) +
                   ",\"size_change\":" + std::to_string(c.Later.Bytes - c.Earlier.Bytes) +
                   ",\"earlier_size\":" + std::to_string(c.Earlier.Bytes) +
                   ",\"later_size\":" + std::to_string(c.Later.Bytes) + '}';
        }
        out += "\n]";
    }
}

void AppendCsvChanges(const results_file::FactsChanges& changes, const tally::FactsAsked& shown,
                      std::string_view start, std::string& out) {
    if (shown.LargestFiles > 0 && changes.LargestKnown) {
        out += "\nlargest_file,earlier_size,later_size\n";
        for (const results_file::LargeFileChange& c : changes.Largest) {
            AppendCsvField(std::string(start) + c.Path, out);
            // An absent side leaves its field empty but keeps the comma, so the columns stay in
            // place: path,,500.
            out += ',' + Amount(c.Earlier, "") + ',' + Amount(c.Later, "") + '\n';
        }
    }
    if (shown.Owners && changes.OwnersKnown) {
        out += "\nowner,uid,files_change,size_change,earlier_size,later_size\n";
        for (const results_file::OwnerChange& c : changes.Owners) {
            AppendCsvField(c.Name, out);
            // The order of these fields has to follow the header line above.
            out += ',' + std::to_string(c.Uid) + ',' +
                   std::to_string(c.Later.Files - c.Earlier.Files) + ',' +
                   std::to_string(c.Later.Bytes - c.Earlier.Bytes) + ',' +
                   std::to_string(c.Earlier.Bytes) + ',' + std::to_string(c.Later.Bytes) + '\n';
        }
    }
}

void AppendTextChanges(const results_file::FactsChanges& changes, const tally::FactsAsked& shown,
                       std::string_view start,
                       const std::function<std::string(tally::SizeValue)>& sizeText,
                       std::string& out) {
    // Owner rows pass plain numbers, which convert to an optional holding a value, so the dash can
    // appear only for largest files.
    const auto size = [&sizeText](const std::optional<std::int64_t>& bytes) {
        return bytes ? sizeText(tally::SizeValue::FromCount(*bytes)) : std::string("-");
    };
    if (shown.LargestFiles > 0 && changes.LargestKnown) {
        out += "\nLargest Files: What Changed (- not in the list)\n";
        AppendColumn("Earlier", kSizeWidth, out);
        AppendColumn("Later", kSizeWidth, out);
        out += "   File\n";
        for (const results_file::LargeFileChange& c : changes.Largest) {
            AppendColumn(size(c.Earlier), kSizeWidth, out);
            AppendColumn(size(c.Later), kSizeWidth, out);
            out += "   ";
            platform::AppendEscapedText(std::string(start) + c.Path, out);
            out += '\n';
        }
    }
    if (shown.Owners && changes.OwnersKnown) {
        out += "\nOwners: What Changed\n";
        AppendColumn("Change", kSizeWidth, out);
        AppendColumn("Earlier", kSizeWidth, out);
        AppendColumn("Later", kSizeWidth, out);
        out += "   User\n";
        for (const results_file::OwnerChange& c : changes.Owners) {
            // Negative when the owner's data shrank, so sizeText has to cope with values below
            // zero.
            AppendColumn(size(c.Later.Bytes - c.Earlier.Bytes), kSizeWidth, out);
            AppendColumn(size(c.Earlier.Bytes), kSizeWidth, out);
            AppendColumn(size(c.Later.Bytes), kSizeWidth, out);
            out += "   ";
            // A temporary owner, filled by position with uid, name and an empty count, lets these
            // rows name owners through the same function as the plain listing.
            platform::AppendEscapedText(tally::OwnerText({c.Uid, c.Name, {}}), out);
            out += '\n';
        }
    }
}

}  // namespace script_output
