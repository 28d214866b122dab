/*
 * Draws the treemap as SVG text by giving the shared painter a surface that appends elements
 * instead of drawing. WriteTreemapSvg writes the opening tag and title, lets PaintTreemap call the
 * surface for tiles and labels, then closes the tag and sends the whole picture in one write. The
 * surface and WriteTreemapSvg share one byte array, so the order of calls is the order in the
 * file. WriteTreemapPicture chooses between this and a PNG writer by the file's name.
 */
#include "script_output/treemap_svg.h"

#include <QByteArray>
#include <cstdio>
#include <string>
#include <tuple>

#include "platform/shown_bytes.h"
#include "view/treemap/treemap_picture.h"

namespace script_output {

namespace {

constexpr float kFontPixels = 12;
constexpr float kLineHeight = 15;
// An upper bound of a character's advance in the label font, as a share of its size: the
// SVG is drawn by a viewer's font, so a label is written only where this much room is.
constexpr float kAdvance = 0.62f;

// Text as XML character data: the markup characters escaped.
void AppendEscaped(std::string_view text, QByteArray& out) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

QByteArray Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    QByteArray s(text);
    if (s.endsWith(".0")) s.chop(2);
    return s;
}

QByteArray Colour(view::TreemapRgb rgb) {
    // Room for "#", six digits and the closing NUL. The mask below keeps the value to six digits,
    // so it always fits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

class SvgSurface final : public view::TreemapSurface {
public:
    explicit SvgSurface(QByteArray& out) : out_(out) {}

    // SVG centres a stroke on its line, so a framed tile is moved in by half a pixel: one at 10
    // with width 20 becomes x 10.5 and width 19, and its stroke covers exactly 10 to 30.
    void Fill(const view::TreemapRect& b, view::TreemapRgb fill, view::TreemapRgb frame) override {
        if (b.Width() <= 0 || b.Height() <= 0) return;
        // With both colours the same a plain rectangle covers the full area and needs no stroke.
        if (frame == fill) {
            out_ += "<rect x=\"" + Number(b.Left) + "\" y=\"" + Number(b.Top) + "\" width=\"" +
                    Number(b.Width()) + "\" height=\"" + Number(b.Height()) + "\" fill=\"" +
                    Colour(fill) + "\"/>\n";
            return;
        }
        // The frame's line inside the tile's edges, as the window draws it.
        out_ += "<rect x=\"" + Number(b.Left + 0.5f) + "\" y=\"" + Number(b.Top + 0.5f) +
                "\" width=\"" + Number(b.Width() - 1) + "\" height=\"" + Number(b.Height() - 1) +
                "\" fill=\"" + Colour(fill) + "\" stroke=\"" + Colour(frame) + "\"/>\n";
    }
    float TextWidth(std::string_view utf8) override {
        float characters = 0;
        for (const char c : utf8)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        // An estimate, since the viewer's font is not known here: ten characters count as 10 * 12
        // * 0.62 = 74.4 pixels.
        return characters * kFontPixels * kAdvance;
    }
    float LineHeight() override { return kLineHeight; }
    void Text(float x, float y, const view::TreemapRect&, std::string_view utf8,
              view::TreemapRgb colour, view::TreemapRgb) override {
        // SVG places text by its baseline, so the font size is added to the y given, which is the
        // top of the label.
        out_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(y + kFontPixels) + "\" fill=\"" +
                Colour(colour) + "\">";
        AppendEscaped(utf8, out_);
        out_ += "</text>\n";
    }

private:
    // The caller's array, not a copy: it must outlive the surface.
    QByteArray& out_;
};

}  // namespace

bool WriteTreemapSvg(const tally::DirectoryResult& r, const view::DisplayUnits& units,
                     QIODevice& out) {
    QByteArray svg;
    svg +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        QByteArray::number(kTreemapWidth) + "\" height=\"" + QByteArray::number(kTreemapHeight) +
        "\" viewBox=\"0 0 " + QByteArray::number(kTreemapWidth) + " " +
        QByteArray::number(kTreemapHeight) +
        "\" font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\" font-size=\"" +
        Number(kFontPixels) + "px\" shape-rendering=\"crispEdges\">\n<title>";
    // Escaped twice for two reasons: EscapedText makes the path's bytes showable, then
    // AppendEscaped keeps characters such as "&" and "<" from being read as markup.
    AppendEscaped(platform::EscapedText(r.Header().ResultPath), svg);
    svg += "</title>\n";
    SvgSurface surface(svg);
    view::TreemapLook look;
    look.Units = units;
    std::ignore = view::PaintTreemap(r, 0, {0, 0, kTreemapWidth, kTreemapHeight}, look, surface);
    svg += "</svg>\n";
    // A write that took only part of the picture counts as failed, too.
    return out.write(svg) == svg.size();
}

bool NamesTreemapPng(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

bool WriteTreemapPicture(const QString& fileName, const tally::DirectoryResult& r,
                         const view::DisplayUnits& units, TreemapPngWriter png, QIODevice& out) {
    if (!NamesTreemapPng(fileName)) return WriteTreemapSvg(r, units, out);
    // A null png gives false before any call, with nothing written to out.
    return png && png(r, units, out);
}

}  // namespace script_output
