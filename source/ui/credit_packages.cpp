/*
 * Keeps the package numbers of each screen and checks the files behind them in one pass.
 * FindCreditPackageFaults merges the lists into a set of numbers, turns each number into a file
 * name and tests each distinct name once; the crew illustrations join at the name stage. An empty
 * result means that no fault was found.
 */
#include "ui/credit_packages.h"

#include <set>

#include "gamedata/adventure/map_data.h"
#include "gamedata/crew/crew_table.h"
#include "platform/text/format.h"
#include "qz2d/engine.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_check.h"

namespace {

constexpr int kCardEntryPackages[] = {51,  52,  55,  56,  57,  58,  191, 192, 214, 226, 80,  78,  79,  113, 114,
                                      119, 168, 169, 117, 256, 257, 69,  70,  244, 245, 246, 247, 248, 249, 250,
                                      251, 252, 253, 254, 255, 268, 269, 115, 116, 340, 341, 388, 389, 392};
// 314 is not here: it has its own constant, because it is loaded ahead of these, and the check
// adds it separately.
constexpr int kMusicSelectPackages[] = {229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240,
                                        241, 242, 243, 364, 379, 405, 179, 324, 36,  37,  214, 78,
                                        79,  300, 301, 278, 279, 307, 318, 191, 192, 343, 344};
constexpr int kPlayPackages[] = {318, 314, 315, 19, 325, 333};
constexpr int kResultPanelPackages[] = {
    ui::kResultPackage,   ui::kResultLanguagePackage,   ui::kGaugePackage,          ui::kPlayDataPackage,
    ui::kKelvancePackage, ui::kKelvanceLanguagePackage, ui::kAdventureWindowPackage};
constexpr int kResultPanelOptionPackages[] = {343, 344};
// The result panel's seven packages, with 320 added after the play data.
constexpr int kTrackEndPackages[] = {
    ui::kResultPackage,   ui::kResultLanguagePackage,   ui::kGaugePackage,          ui::kPlayDataPackage, 320,
    ui::kKelvancePackage, ui::kKelvanceLanguagePackage, ui::kAdventureWindowPackage};
constexpr int kTotalResultPackages[] = {168, 169, 46,  47,  78,  79,  91,  92,  346, 347, 117, 191, 192, 214,
                                        318, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255};

/// Packages are named below the graphics folder; one kept outside it is named by its whole path.
std::string ShownName(const std::string& name) {
    // Only for the report: the check itself gets the unaltered name.
    return name.starts_with("../") ? qz2d::GetIfsPath(QZ2D::kGraphicsRoot, name) : name;
}

}  // namespace

namespace ui {

std::span<const int> GetCardEntryPackages() {
    // The spans point at constant arrays of static storage, so callers may keep them.
    return kCardEntryPackages;
}

std::span<const int> GetMusicSelectPackages() {
    return kMusicSelectPackages;
}

std::span<const int> GetPlayPackages() {
    return kPlayPackages;
}

std::span<const int> GetResultPanelPackages() {
    return kResultPanelPackages;
}

std::span<const int> GetResultPanelOptionPackages() {
    return kResultPanelOptionPackages;
}

std::span<const int> GetTrackEndPackages() {
    return kTrackEndPackages;
}

std::span<const int> GetTotalResultPackages() {
    return kTotalResultPackages;
}

std::vector<PackageFault> FindCreditPackageFaults() {
    // A number on several lists, such as 214 for card entry, music select and the total result, is
    // kept once. The set also sorts, so these packages are checked in ascending order, not screen
    // by screen.
    std::set<int> packages = {kMusicSelectLanePreviewPackage};
    // The result panel shows the chosen adventure character, and the chosen crew's illustration: every one of them.
    for (const std::span<const int> screen :
         {std::span<const int>(kCardEntryPackages), GetMusicSelectPackages(), GetPlayPackages(), GetTrackEndPackages(),
          GetResultPanelPackages(), GetResultPanelOptionPackages(), GetTotalResultPackages(),
          std::span<const int>(PawletAdventure::kEveryCharacterPackage)})
        packages.insert(screen.begin(), screen.end());
    // Numbers that share a file are checked once.
    std::set<std::string> names;
    std::vector<PackageFault> faults;
    const auto check = [&](const std::string& name) {
        // `second` is false for a name seen before, so a broken file shared by two numbers gives
        // one fault.
        if (!names.insert(name).second)
            return;
        if (std::string fault = qz2d::FindPackageFault(name); !fault.empty())
            faults.push_back({"package " + ShownName(name), std::move(fault)});
    };
    for (const int package : packages) {
        const std::string name = GetIfsResourceName(package);
        // Numbers without a name share one report: the catalogue's path is put among the names, so
        // only the first of them, the lowest, is listed.
        if (!name.empty())
            check(name);
        else if (names.insert(qz2d::kCataloguePath).second)
            faults.push_back({qz2d::kCataloguePath, FormatString("names no file for package %d", package)});
    }
    // These come as names, not numbers, and pass through the same check, so one already tested
    // above is skipped.
    for (const std::string& name : gamedata::ListResultIllustrationPackages())
        check(name);
    return faults;
}

}  // namespace ui
