/*
 * Builds a self-contained SVG text from the children and the viewBox of an <svg> element. The new
 * root supplies the namespaces, the default colour and the font; then colour names throughout the
 * tree are resolved, and only after that is the tree written out.
 */
#include "tools/content/layout/drawing.h"

#include <algorithm>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr std::string_view kColorAttributes[] = {"fill", "stroke", "color", "stop-color", "flood-color"};

/// The renderer would paint a misspelt colour black without a word.
bool IsOtherPaint(const std::string& value) {
    return value == "none" || value == "currentColor" || value.starts_with('#') || value.ends_with(')');
}

void ResolveColors(Element& element, Library& library) {
    for (auto& [name, value] : element.attributes) {
        // Ordinary paints such as none or #FFFFFF stay as written, unless the library has a colour
        // of that very name.
        if (std::ranges::count(kColorAttributes, name) == 0 || (IsOtherPaint(value) && !library.FindColor(value)))
            continue;
        const Color color = library.GetColor(value, element.where);
        value = "rgba(";
        // Red, green and blue are scaled to 255 while alpha stays a fraction, so 1, 0.5, 0 with
        // alpha 1 becomes rgba(255,128,0,1).
        for (const float part : {color.red, color.green, color.blue})
            value += FormatNumber(std::round(part * 255)) + ",";
        value += FormatNumber(color.alpha) + ")";
    }
    for (Element& child : element.children)
        ResolveColors(child, library);
}

}  // namespace

std::string DrawingDocument(const Element& svg, Size box, Library& library) {
    Element root{.tag = "svg",
                 .attributes = {{"xmlns", "http://www.w3.org/2000/svg"},
                                {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
                                {"color", "#FFFFFF"},
                                {"font-family", "'M PLUS 1'"},
                                {"viewBox", svg.Get("viewBox", "0 0 " + FormatNumber(box.width) + " " +
                                                                   FormatNumber(box.height))}},
                 .children = svg.children};
    // Without a viewBox of its own the drawing uses the box's coordinates and may stretch unevenly
    // to fill it.
    if (!svg.Has("viewBox"))
        root.Set("preserveAspectRatio", "none");
    ResolveColors(root, library);
    return WriteXml(root);
}

}  // namespace content
