// The reader of ncdu and gdu exports on any bytes, counting each way the program counts
// (rounded to clusters of 4096 bytes, and space on disk with each linked file once), and
// what was read written out as every listing: no fault of memory or of arithmetic, no size
// that wrapped around, no NUL, no byte in a text listing that acts on a terminal, no CSV
// cell that starts a formula.
#include <QBuffer>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/regional.h"
#include "results_file/export_reader.h"
#include "script_output/listing_output.h"

namespace {

void CheckListing(const tally::DirectoryResult& r, script_output::ListingFormat format) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!script_output::WriteListing(
            r, format, view::UnitsFromGroups(0, 0, view::SeparatorsOf(platform::SystemRegional())),
            out))
        std::abort();
    const QByteArray& text = out.data();
    // An export holds no negative size: a "-" would be a sum that wrapped around.
    if (format == script_output::ListingFormat::Json && text.contains("_size\":-")) std::abort();
    const bool plain = format == script_output::ListingFormat::Text;
    const bool csv = format == script_output::ListingFormat::Csv;
    bool quoted = false;    // inside a quoted CSV field
    bool cellStart = true;  // at the start of a CSV line
    for (qsizetype k = 0; k < text.size(); ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        const auto next = [&](qsizetype d) {
            return k + d < text.size() ? static_cast<unsigned char>(text[k + d]) : 0;
        };
        if (b == 0) std::abort();  // no format writes a NUL
        if (plain && ((b < 0x20 && b != '\n') || b == 0x7F)) std::abort();
        if (plain && b == 0xC2 && next(1) >= 0x80 && next(1) < 0xA0) std::abort();  // C1
        if (plain && b == 0xE2 &&
            ((next(1) == 0x80 &&
              (next(2) == 0x8E || next(2) == 0x8F || (next(2) >= 0xA8 && next(2) <= 0xAE))) ||
             (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9)))
            std::abort();  // a bidirectional control, a line or paragraph separator
        if (csv && cellStart && QByteArrayView("=+-@\t\r").contains(text[k])) std::abort();
        if (csv && b == '"') quoted = !quoted;
        cellStart = csv && b == '\n' && !quoted;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const tally::Counting counting :
         {tally::Counting{tally::SizeValue::Narrow(4096)}, tally::Counting{{}, true}}) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        tally::DirectoryResult r;
        const results_file::ExportEnd end = results_file::ReadExport(r, in, counting).End;
        if (end != results_file::ExportEnd::Complete && end != results_file::ExportEnd::CutShort)
            continue;
        fuzz_support::CheckRowPaths(r);
        for (const auto format :
             {script_output::ListingFormat::Text, script_output::ListingFormat::Csv,
              script_output::ListingFormat::Json})
            CheckListing(r, format);
    }
    return 0;
}
