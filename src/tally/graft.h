#pragma once
// Grafting: tables of subtrees walked apart take the place of directories of another table,
// and the whole tree is laid out again in table order (breadth first, each directory's
// subdirectories in the order their table holds them), as one walk of it would have made it.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "tally/dir_table.h"

namespace tally {

class TreeGraft {
public:
    // A piece is the subtree of a record of a table (several pieces may share one table).
    // The tree begins at record 0 of top, piece 0. Every table handed in is borrowed and
    // must outlive Build.
    explicit TreeGraft(const DirectoryResult& top, std::int32_t root = 0) : pieces_{{&top, root}} {}

    // A piece to graft, the subtree of record root of table; its number for Graft.
    int AddPiece(const DirectoryResult& table, std::int32_t root = 0);
    // The subtree of record index (of the table of piece `at`) becomes piece `piece`: its
    // own files, bytes and marks, and its subdirectories, with the name the record has in
    // `at`. A piece may itself have pieces grafted into it. A later graft at the same
    // record replaces an earlier one.
    void Graft(int at, std::int32_t index, int piece);

    // Empties r and fills it with the whole tree, keeping r's header: Level, Parent and the
    // child ranges laid out anew, own values, marks and names as the pieces hold them,
    // totals equal to the own values, nothing listed; MaxLevel is noted. Ready for RollUp.
    // visit (when given) is called for every record laid out, in table order, once its own
    // values are in, with the piece and the record of that piece's table they came from.
    // False when the table cannot take every record or visit throws std::bad_alloc (r then
    // holds no usable result).
    using Visit = std::function<void(TDirRecord& rec, int piece, std::int32_t index)>;
    [[nodiscard]] bool Build(DirectoryResult& r, const Visit& visit = {}) const;

private:
    struct Place {
        std::int32_t Piece;
        std::int32_t Index;
    };
    static std::int64_t Key(Place p) {
        return (std::int64_t{p.Piece} << 32) | static_cast<std::uint32_t>(p.Index);
    }
    // Where the contents of the directory at p are: the root of the piece grafted there,
    // followed through grafts of grafts.
    Place Resolve(Place p) const;

    struct Piece {
        const DirectoryResult* Table;
        std::int32_t Root;
    };
    std::vector<Piece> pieces_;
    std::unordered_map<std::int64_t, std::int32_t> grafts_;  // Key(place) to piece
};

}  // namespace tally
