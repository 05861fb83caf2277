/*
 * Compiles picture layouts to bitmaps, either as planned jobs or on request. PlanPictures adds a
 * job for each XML file below the source folder, and BuildPictures compiles that file and writes
 * its named pictures as PNG files. DrawPicture instead returns a single bitmap and leaves the
 * writing to its caller.
 */
#include "tools/content/graphics/pictures.h"

#include "tools/content/layout/compiler.h"
#include "tools/content/layout/layout.h"

namespace content {
namespace {

constexpr std::string_view kSourceFolder = "pictures";

void BuildPictures(Job& job, const std::string& source) {
    Layout layout(job, {source});
    Compiler compiler(layout.declarations, layout.library);
    compiler.CompileAll();
    // "pictures/title/a.xml" gives "/data/graphics/title/", and a file directly in the source
    // folder gives "/data/graphics/".
    const std::string folder = "/data/graphics" + FolderOf(source).substr(kSourceFolder.size()) + "/";
    for (const Draft::Picture& picture : compiler.GetDraft().Pictures()) {
        if (!picture.name.empty())
            job.Write(folder + picture.name + ".png", EncodePng(picture.bitmap));
    }
}

}  // namespace

void PlanPictures(Plan& plan) {
    for (const std::string& source : plan.GetSources().Files(std::string(kSourceFolder), ".xml"))
        plan.Add({.name = source, .run = [source](Job& job) { BuildPictures(job, source); }, .cost = 1});
}

Bitmap DrawPicture(Job& job, const std::string& source, int width) {
    Layout layout(job, {source});
    for (const Element& element : layout.declarations) {
        if (element.tag == "image") {
            // Pixels per layout unit: a box 600 wide drawn at width 300 gets density 0.5.
            const float density = static_cast<float>(width) / ReadBox(element, kScreenSize).inner.width;
            return Compiler(layout.declarations, layout.library).Flatten(element, density);
        }
    }
    throw SourceError({source}, "there is no <image> in it");
}

}  // namespace content
