#pragma once
// The treemap of a result: squarified rectangles, one per directory, nested, each with an
// area proportional to its weight (the size as counted), and inside each directory one
// tile for its own files. Pure geometry over the directory table, shared by the results
// window, the printed page and the exported pictures.

#include <cstdint>
#include <vector>

#include "tally/dir_table.h"

namespace view {

struct TreemapRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;  // exclusive
    float Bottom = 0;
    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
    bool Contains(float x, float y) const {
        return x >= Left && x < Right && y >= Top && y < Bottom;
    }
};

// What a tile stands for: a directory (its subtree), the files of one directory, or the
// directory's entries too small to be drawn one by one, as one tile.
enum class TileKind : std::uint8_t { Directory, OwnFiles, Small };

struct TreemapTile {
    TreemapRect Box;
    std::int32_t Record = 0;  // the directory; for OwnFiles and Small the one they lie in
    TileKind Kind = TileKind::Directory;
    std::uint8_t Depth = 0;  // 0 for the root of the map, capped at 255
};

// What a tile's area stands for, per record. Negative weights count as 0.
class TileWeights {
public:
    virtual ~TileWeights() = default;
    virtual double Own(std::int32_t record) const = 0;
    virtual double Total(std::int32_t record) const = 0;
};

// The sizes of a result as counted: OwnSize and TotalSize.
class CountedWeights final : public TileWeights {
public:
    explicit CountedWeights(const tally::DirectoryResult& r) : r_(r) {}
    double Own(std::int32_t record) const override;
    double Total(std::int32_t record) const override;

private:
    const tally::DirectoryResult& r_;
};

// Weights whose totals are the own weights added up over each subtree, worked out once
// when the weights are made.
class SummedWeights : public TileWeights {
public:
    double Total(std::int32_t record) const final;

protected:
    explicit SummedWeights(const tally::DirectoryResult& r) : r_(r) {}
    // Adds the subtrees up; called by the constructor of the weights that give Own.
    void SumUp();
    const tally::DirectoryResult& Result() const { return r_; }

private:
    const tally::DirectoryResult& r_;
    std::vector<double> totals_;  // per record
};

// A comparison, whose records hold changes: each directory by how much changed in it,
// growth and shrinkage alike (its own change, and the changes below it added up without
// their signs), so that a directory that grew in one place and shrank in another shows
// both.
class ChangeWeights final : public SummedWeights {
public:
    explicit ChangeWeights(const tally::DirectoryResult& r) : SummedWeights(r) { SumUp(); }
    double Own(std::int32_t record) const override;
};

// A comparison made here, whose table knows each directory's later size (tally::LaterSizes):
// each directory by its size in the later result, one that only the earlier result holds
// by its earlier size.
class LaterWeights final : public SummedWeights {
public:
    explicit LaterWeights(const tally::DirectoryResult& r) : SummedWeights(r) { SumUp(); }
    double Own(std::int32_t record) const override;
};

struct TreemapOptions {
    float Border = 1;        // a directory's contents lie this far inside its tile
    float HeaderHeight = 0;  // a band at the top of a directory for its label, when it fits
    float MinArea = 1;       // entries below this area (pixels) are merged into one Small tile
};

class Treemap {
public:
    Treemap() = default;
    // Lays out the subtree of record root (0 <= root <= r.LastIndex()) in bounds.
    static Treemap Lay(const tally::DirectoryResult& r, const TileWeights& weights,
                       std::int32_t root, TreemapRect bounds, const TreemapOptions& options);

    // Depth first: a directory's tile before the tiles inside it, so that drawing in this
    // order draws every tile over the one it lies in.
    const std::vector<TreemapTile>& Tiles() const { return tiles_; }
    std::int32_t Root() const { return root_; }
    // The innermost tile at (x, y); -1 when none.
    std::int32_t TileAt(float x, float y) const;
    // The Directory tile of record; -1 when it was too small to be laid out.
    std::int32_t TileOf(std::int32_t record) const;

private:
    std::vector<TreemapTile> tiles_;
    std::int32_t root_ = 0;
};

}  // namespace view
