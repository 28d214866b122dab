/*
 * Builds result tables for the tests and turns them into text or raw file bytes, and such bytes
 * back into plain records. RawOf takes a table to a RawFile, Encode lays that out as bytes and
 * Decode goes the other way, so a test can change a single field between the steps. Encode checks
 * nothing it is given, which is what lets it make damaged files, while Decode expects well-formed
 * bytes. The layout is written here independently of the writer under test, so a change of format
 * has to be made in both places.
 */
#include "result_fixture.h"

#include <QFile>
#include <bit>
#include <cstring>

#include "tally/roll_up.h"
#include "tally/row_walk.h"

namespace results_testing {

// The rows given hold only each directory's own files and size. The totals come from the last two
// calls, which need the finished table.
void BuildResult(tally::DirectoryResult& r, const std::vector<Dir>& depthFirst,
                 const std::string& path, double time, long double freeSpace) {
    testing_support::BuildTable(r, testing_support::FromDepthFirst(depthFirst),
                                {path, time, freeSpace});
    tally::ResetTotals(r);
    tally::RollUp(r);
}

// The root's name is empty in the table, so its line starts with the blank, as in " 1 2/8
// 8192/1008192". An empty table gives no lines and is never walked.
std::vector<std::string> ListedRows(tally::DirectoryResult& r) {
    std::vector<std::string> rows;
    if (r.Empty()) return rows;
    tally::ForEachListedRow(r, [&](const tally::TDirRecord& rec) {
        rows.push_back(std::string(rec.Name.View()) + ' ' + std::to_string(rec.Level) + ' ' +
                       std::to_string(rec.OwnFiles) + '/' + std::to_string(rec.TotalFiles) + ' ' +
                       std::to_string(static_cast<long long>(rec.OwnSize.Widen())) + '/' +
                       std::to_string(static_cast<long long>(rec.TotalSize.Widen())));
    });
    return rows;
}

namespace {
// The cast drops any fraction, so two sizes less than one byte apart can print alike.
std::string Number(tally::SizeValue v) {
    return std::to_string(static_cast<long long>(v.Widen()));
}
}  // namespace

// Goes through RawOf, so record 0 shows the start path where the table has an empty name. Markers
// and trailer are left out.
std::vector<std::string> RecordLines(const tally::DirectoryResult& r) {
    const tally::ResultHeader& h = r.Header();
    std::vector<std::string> lines{h.ResultPath + " levels " + std::to_string(h.MaxLevel) +
                                   " width " + std::to_string(h.NameWidth) + " graph " +
                                   Number(h.GraphMin) + ".." + Number(h.GraphMax)};
    std::int32_t i = 0;
    for (const RawRecord& rec : RawOf(r).Records) {
        lines.push_back(std::to_string(i++) + ": level " + std::to_string(rec.Level) +
                        " children " + std::to_string(rec.FirstChild) + "-" +
                        std::to_string(rec.LastChild) + " files " + std::to_string(rec.OwnFiles) +
                        " size " + Number(rec.OwnSize) + " " + rec.Name);
    }
    return lines;
}

namespace {
// Low byte first whatever the machine: a 16-bit 6 becomes 06 00.
template <class T>
void Put(QByteArray& out, T v) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.append(static_cast<char>(v >> (8 * i)));
}
template <class T>
T Get(const QByteArray& in, qsizetype& at) {
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // Without the step through uint8_t a byte of 0x80 or more would be sign-extended where
        // char is signed and set all the higher bits too.
        u |= static_cast<decltype(u)>(static_cast<std::uint8_t>(in[at + i])) << (8 * i);
    }
    at += sizeof(T);
    return static_cast<T>(u);
}
void PutSize(QByteArray& out, tally::SizeValue v) {
    // A size is stored as its six raw bytes, with no conversion, so saved and read values compare
    // bit for bit.
    out.append(reinterpret_cast<const char*>(v.Bytes.data()), 6);
}
tally::SizeValue GetSize(const QByteArray& in, qsizetype& at) {
    tally::SizeValue v;
    std::memcpy(v.Bytes.data(), in.constData() + at, 6);
    at += 6;
    return v;
}
}  // namespace

QByteArray Encode(const RawFile& f) {
    QByteArray out(f.Magic.data(), static_cast<qsizetype>(f.Magic.size()));
    Put(out, std::bit_cast<std::uint64_t>(f.Time));
    PutSize(out, f.FreeSpace);
    // A record takes 22 bytes of fields, its name and one marker, so "A" takes 24. The name's
    // length is worked out here and always fits the name, even in a damaged file.
    for (const RawRecord& rec : f.Records) {
        Put(out, static_cast<std::uint16_t>(rec.Level));
        Put(out, static_cast<std::uint32_t>(rec.FirstChild));
        Put(out, static_cast<std::uint32_t>(rec.LastChild));
        Put(out, static_cast<std::uint32_t>(rec.OwnFiles));
        PutSize(out, rec.OwnSize);
        Put(out, static_cast<std::uint16_t>(rec.Name.size()));
        out.append(rec.Name.data(), static_cast<qsizetype>(rec.Name.size()));
        out.append(rec.Marker);
    }
    out.append(f.Trailer.data(), static_cast<qsizetype>(f.Trailer.size()));
    return out;
}

std::string TrailerOf(const tally::ResultMaking& making) {
    QByteArray out("QMFTRAIL");
    const auto entry = [&out](const char* key, const QByteArray& value) {
        out.append(key, 4);
        Put(out, static_cast<std::uint32_t>(value.size()));
        out.append(value);
    };
    if (making.Counted) {
        // With space on disk a default size fills the cluster's place, as the reader refuses 'D'
        // with a cluster.
        QByteArray value(1, making.Counted->SpaceOnDisk ? 'D' : 'C');
        PutSize(value, making.Counted->SpaceOnDisk ? tally::SizeValue() : making.Counted->Cluster);
        entry("CNTG", value);
    }
    if (making.Excludes) {
        QByteArray value;
        // Count first, then each pattern after its 16-bit length: the single pattern "logs" makes
        // 4 + 2 + 4 = 10 bytes.
        Put(value, static_cast<std::uint32_t>(making.Excludes->size()));
        for (const std::string& p : *making.Excludes) {
            Put(value, static_cast<std::uint16_t>(p.size()));
            value.append(p.data(), static_cast<qsizetype>(p.size()));
        }
        entry("EXCL", value);
    }
    if (making.ExactNames) entry("NAME", "X");
    entry("DONE", {});
    return out.toStdString();
}

RawFile Decode(const QByteArray& bytes) {
    RawFile f;
    f.Magic = bytes.left(8).toStdString();
    qsizetype at = 8;
    f.Time = std::bit_cast<double>(Get<std::uint64_t>(bytes, at));
    f.FreeSpace = GetSize(bytes, at);
    while (at < bytes.size()) {
        RawRecord rec;
        rec.Level = Get<std::int16_t>(bytes, at);
        rec.FirstChild = Get<std::int32_t>(bytes, at);
        rec.LastChild = Get<std::int32_t>(bytes, at);
        rec.OwnFiles = Get<std::int32_t>(bytes, at);
        rec.OwnSize = GetSize(bytes, at);
        const auto length = Get<std::uint16_t>(bytes, at);
        rec.Name = bytes.mid(at, length).toStdString();
        at += length;
        rec.Marker = bytes[at++];
        f.Records.push_back(rec);
        // Only 'e' ends the records; reading on would take the trailer's bytes for another record.
        if (rec.Marker == 'e') break;
    }
    if (at < bytes.size()) f.Trailer = bytes.mid(at).toStdString();
    return f;
}

// An empty table still gets a header and a trailer here, though the writer saves it as a file of 0
// bytes, so the two can't be compared for it.
RawFile RawOf(const tally::DirectoryResult& r) {
    RawFile f;
    f.Time = r.Header().ResultTime;
    f.FreeSpace = r.Header().FreeSpace;
    for (std::int32_t i = 0; i <= r.LastIndex(); ++i) {
        const tally::TDirRecord& rec = r.Record(i);
        f.Records.push_back({rec.Level, rec.FirstChild, rec.LastChild, rec.OwnFiles, rec.OwnSize,
                             i == 0 ? r.Header().ResultPath : std::string(rec.Name.View()),
                             i == r.LastIndex() ? 'e' : 'c'});
    }
    f.Trailer = TrailerOf(r.Header().Making);
    return f;
}

// A file that can't be opened reads as empty, so a test that cares must check that it exists.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace results_testing
