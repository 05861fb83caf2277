/*
 * Gathers the declarations of the source files in the order given, leaving their definitions in
 * the library, and then expands them together.
 */
#include "tools/content/layout/layout.h"

#include <algorithm>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr std::string_view kSvgSuffix = ".svg";

Element ImageOfSvg(Job& job, const std::string& file) {
    const Element root = ParseXml(job.Read(file), file);
    const std::string name = FileNameOf(file.substr(0, file.size() - kSvgSuffix.size()));
    const std::vector<std::string> view = Words(root.Get("viewBox", ""));
    // A drawing with the viewBox 0 0 64 32 and no width gets the size "64 32"; a width attribute
    // takes precedence over the view box.
    const std::string size =
        view.size() == 4 && !root.Has("width") ? view[2] + " " + view[3] : root.Get("width") + " " + root.Get("height");
    return {.tag = "image",
            .attributes = {{"name", name}, {"size", size}},
            .children = {{.tag = "svg", .attributes = {{"src", name}}, .where = root.where}},
            .where = root.where};
}

}  // namespace

Layout::Layout(Job& job, const std::vector<std::string>& files, Purpose purpose) : library(job) {
    job.UsesCode("tools/content/layout");
    job.UsesCode("tools/content/raster");
    std::vector<Element> written;
    for (const std::string& file : files) {
        if (file.ends_with(kSvgSuffix))
            written.push_back(ImageOfSvg(job, file));
        else
            std::ranges::move(library.Load(file), std::back_inserter(written));
    }
    // Comes after the last load, so a template defined in a later file also serves an earlier one.
    declarations = Expand(written, library, purpose);
}

}  // namespace content
