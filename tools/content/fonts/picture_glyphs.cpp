/*
 * Turns each pair of a size and a picture in fonts/pictures.xml into one element of a single
 * output table. The outline comes from the picture itself or from the kit's icons, is wrapped in a
 * small SVG, rasterized, and reduced to its alpha values as run-length text.
 */
#include "tools/content/fonts/picture_glyphs.h"

#include <charconv>

#include "tools/content/frame/xml.h"
#include "tools/content/raster/bitmap.h"

namespace content {
namespace {

constexpr char kSource[] = "fonts/pictures.xml";
constexpr char kIcons[] = "kit/icons.xml";
constexpr char kOutput[] = "/data/graphics/font/pictures.xml";

// An icon attribute wins over a path. The kit's elements are searched in order for an attribute
// "icon_" plus the name, and the first one found is used.
std::string PathOf(const Element& picture, const Element& icons) {
    if (!picture.Has("icon"))
        return picture.Get("path");
    for (const Element& setting : icons.children)
        if (const std::string* path = setting.Find("icon_" + picture.Get("icon")))
            return *path;
    picture.Fail("the kit has no icon " + picture.Get("icon"));
}

int CodeOf(const Element& picture) {
    const std::string& text = picture.Get("code");
    std::uint16_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code, 16);
    // The whole text must be consumed and fit 16 bits: "e001" gives 57345, "10000" is out of
    // range, and "0xe0" fails because parsing stops at the x.
    if (error != std::errc() || end != text.data() + text.size())
        picture.Fail("a code is four hexadecimal digits");
    return code;
}

/// The icon stands at the foot of the picture, which a text puts on its baseline.
Bitmap Draw(const Element& picture, const std::string& path, const Element& size) {
    // The line width is in units of the view box, so strokes scale with the icon. In a 46 by 88
    // picture the scale is 1 and the icon fills the lower 44 rows. The colour is of no account
    // later, since just the alpha is kept.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + size.Get("width") + "' height='" +
                            size.Get("height") + "' viewBox='1 2 46 44' preserveAspectRatio='xMidYMax meet'><path d='" +
                            path + "' fill='" + (picture.Has("solid") ? "white" : "none") +
                            "' stroke='white' stroke-linecap='round' stroke-linejoin='round' stroke-width='" +
                            size.Get("line") + "'/></svg>";
    return RasterizeSvg(svg, static_cast<int>(size.Number("width")), static_cast<int>(size.Number("height")));
}

/// 0 and 255 are followed by how often they repeat.
std::string PackCoverage(const Bitmap& bitmap) {
    // Alphas 0 0 0 128 255 become "0 3 128 255 1 ". A count stops at 255, so 300 zeros become "0
    // 255 0 45 ", and a reader must accept two runs of the same value in a row.
    constexpr unsigned kFull = 255;
    std::string packed;
    for (std::size_t i = 0; i < bitmap.pixels.size();) {
        const unsigned alpha = bitmap.pixels[i++] >> 24;
        packed += std::to_string(alpha) + " ";
        if (alpha != 0 && alpha != kFull)
            continue;
        unsigned count = 1;
        for (; count < kFull && i < bitmap.pixels.size() && bitmap.pixels[i] >> 24 == alpha; ++i)
            ++count;
        packed += std::to_string(count) + " ";
    }
    return packed;
}

void BuildPictureGlyphs(Job& job) {
    // The rasterizer lies outside this job's own code folder, so it is named here; otherwise a
    // change to it would leave old glyphs in place.
    job.UsesCode("tools/content/raster");
    const Element source = ParseXml(job.Read(kSource), kSource);
    const Element icons = ParseXml(job.Read(kIcons), kIcons);
    std::string table = "<pictures>\n";
    for (const Element& size : source.children) {
        // Both loops go over the same children, and the test below keeps the pairs of a size with
        // a picture. The table is thus grouped by size.
        for (const Element& picture : source.children) {
            if (size.tag != "size" || picture.tag != "picture")
                continue;
            picture.Allow({"code icon name path solid"});
            table += "<picture code='" + std::to_string(CodeOf(picture)) + "' size='" + size.Get("height") +
                     "' width='" + size.Get("width") + "' height='" + size.Get("height") + "'>" +
                     PackCoverage(Draw(picture, PathOf(picture, icons), size)) + "</picture>\n";
        }
    }
    job.Write(kOutput, table + "</pictures>\n");
}

}  // namespace

void PlanPictureGlyphs(Plan& plan) {
    // Without the source no job is planned, so a project may do without picture glyphs.
    if (plan.GetSources().Exists(kSource))
        plan.Add({.name = kOutput, .run = BuildPictureGlyphs, .cost = 0.2});
}

}  // namespace content
