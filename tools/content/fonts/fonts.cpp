/*
 * Plans one job that walks the children of fonts/faces.xml. A "file" element copies a font
 * installed on this machine, found through fontconfig by its PostScript name, and every other
 * element is checked to refer to a file already written. The XML itself is written last,
 * unchanged, next to the fonts.
 */
#include "tools/content/fonts/fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "tools/content/frame/files.h"
#include "tools/content/frame/xml.h"

namespace content {
namespace {

constexpr char kSource[] = "fonts/faces.xml";
constexpr char kFolder[] = "/data/graphics/font/";

const FcChar8* AsFontText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

/// Lists instead of matching: a match would answer with some other font when this one is absent.
std::string ReadInstalledFont(const Element& file) {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, AsFontText(file.Get("font")));
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), nullptr),
                                                                        FcFontSetDestroy);

    // The path belongs to the font set, so it must be used before the set is destroyed.
    FcChar8* path = nullptr;
    if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch) {
        if (auto bytes = ReadFile(reinterpret_cast<const char*>(path)))
            return std::move(*bytes);
    }
    file.Fail("the font " + file.Get("font") + " is not installed; see packages.txt");
}

void BuildFonts(Job& job) {
    const std::string& text = job.Read(kSource);
    // The job's outputs so far are the table of known names, so a file element must stand above
    // the elements that refer to it.
    for (const Element& element : ParseXml(text, kSource).children) {
        if (element.tag == "file")
            job.Write(kFolder + element.Get("name"), ReadInstalledFont(element));
        else if (!job.Outputs().contains(kFolder + element.Get("file")))
            element.Fail("no <file> above is named " + element.Get("file"));
    }
    job.Write(kFolder + FileNameOf(kSource), text);
}

}  // namespace

void PlanFonts(Plan& plan) {
    plan.Add({.name = kFolder, .run = BuildFonts, .cost = 0.2});
}

}  // namespace content
