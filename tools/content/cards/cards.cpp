/*
 * Groups the rows of the card catalogue by series and plans one job for each series, plus one for
 * the portraits. A series job flattens the image of each of its cards, wraps it in a package and
 * zips the packages, once for each edition. The jobs share no state: each reads the layout of the
 * card folder for itself and finds an image by its name.
 */
#include "tools/content/cards/cards.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <map>

#include "tools/content/frame/zip.h"
#include "tools/content/graphics/packages.h"
#include "tools/content/layout/compiler.h"
#include "tools/content/layout/layout.h"

namespace content {
namespace {

constexpr char kCatalogue[] = "tables/zedizoz_card.sjis.xml";
constexpr char kSourceFolder[] = "cards";
constexpr std::string_view kVolumeLetters = "nsertc";
constexpr std::string_view kPortraitPrefix = "portrait_";

constexpr struct Edition {
    const char* archiveSuffix;
    const char* nameSuffix;
    float density;
} kEditions[] = {{"_b.ifs", "", 1}, {"_s.ifs", "_s", 0.25f}};

struct Card {
    std::string texture;
    Location where;
};

// Version 3, letter n and volume 1 give /data/graphics/chara_card/gc_03_n_001. Even the longest
// 32-bit numbers need only 55 bytes, so the buffer does not cut the path.
std::string SeriesPath(int version, char letter, int volume) {
    std::array<char, 80> path{};
    std::snprintf(path.data(), path.size(), "/data/graphics/chara_card/gc_%02d_%c_%03d", version, letter, volume);
    return path.data();
}

// A missing field reads as "0", so a row without volume_type counts as type 0, letter n.
std::string Field(const Element& info, std::string_view tag) {
    const auto field = std::ranges::find(info.children, tag, &Element::tag);
    return field == info.children.end() ? "0" : field->text;
}

std::map<std::string, std::vector<Card>> ListSeries(const Sources& sources) {
    std::map<std::string, std::vector<Card>> series;
    // Stands before the rows of the catalogue, so gc_03_n_001 exists even if no row names it, and
    // the card folder must hold an image gc_test.
    series[SeriesPath(3, kVolumeLetters[0], 1)].push_back({"gc_test", {kCatalogue}});
    for (const Element& row : ParseXml(sources.Read(kCatalogue), kCatalogue).children) {
        for (const Element& info : row.children) {
            const auto number = [&info](std::string_view tag) { return std::atoi(Field(info, tag).c_str()); };
            // A negative number turns into a huge unsigned one, so the single comparison below
            // rejects it too.
            const auto type = static_cast<std::size_t>(number("volume_type"));
            if (type >= kVolumeLetters.size())
                info.Fail("volume_type must be 0 to 5");
            series[SeriesPath(number("version"), kVolumeLetters[type], number("volume"))].push_back(
                {Field(info, "texture"), info.where});
        }
    }
    return series;
}

// Takes the first image whose name is the card's texture. The picture in the draft is called by
// the separate name, as a thumbnail carries a suffix that its source image lacks.
Draft OnePicture(const Layout& layout, const Compiler& compiler, const Card& card, const std::string& name,
                 float density) {
    for (const Element& image : layout.declarations) {
        if (image.tag == "image" && image.Get("name") == card.texture) {
            Draft draft;
            draft.Add(Draft::Picture{name, compiler.Flatten(image, density)});
            return draft;
        }
    }
    throw SourceError(card.where, "content/cards has no image " + card.texture);
}

void BuildSeries(Job& job, const std::string& path, const std::vector<Card>& cards) {
    job.UsesCode("host/vem/package_format.cpp");
    Layout layout(job, job.Files(kSourceFolder, ".xml"));
    const Compiler compiler(layout.declarations, layout.library);
    for (const Edition& edition : kEditions) {
        // A deque leaves its elements in place as it grows, so whatever an entry keeps of
        // packages.back() stays valid until the zip is written.
        std::deque<std::string> packages;
        std::vector<ZipEntry> entries;
        for (const Card& card : cards) {
            const std::string name = card.texture + edition.nameSuffix;
            packages.push_back(WritePackageArchive(OnePicture(layout, compiler, card, name, edition.density)));
            entries.push_back({name + ".ifs", packages.back()});
        }
        job.Write(path + edition.archiveSuffix, WriteZip(entries));
    }
}

void BuildPortraits(Job& job) {
    Layout layout(job, job.Files(kSourceFolder, ".xml"));
    const Compiler compiler(layout.declarations, layout.library);
    for (const Element& image : layout.declarations) {
        if (const std::string& name = image.Get("name"); name.starts_with(kPortraitPrefix))
            WritePackage(job, "/data/graphics/card_chara/" + name.substr(kPortraitPrefix.size()) + ".ifs",
                         OnePicture(layout, compiler, {name, image.where}, "chara_illust", 1));
    }
}

}  // namespace

void PlanCards(Plan& plan) {
    constexpr double kSecondsPerCard = 0.3;
    // Without card images the catalogue is not even read, so it may be absent then.
    if (plan.GetSources().Files(kSourceFolder, ".xml").empty())
        return;
    for (const auto& [path, cards] : ListSeries(plan.GetSources())) {
        std::string textures;
        for (const Card& card : cards)
            textures += card.texture + '\n';
        // The path and the cards are copied into the job, since the map they come from ends with
        // this loop.
        plan.Add({path, [series = path, list = cards](Job& job) { BuildSeries(job, series, list); },
                  kSecondsPerCard * static_cast<double>(cards.size()), textures});
    }
    plan.Add({.name = "card portraits", .run = BuildPortraits, .cost = 1});
}

}  // namespace content
