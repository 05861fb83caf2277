#pragma once

#include <span>
#include <string>
#include <vector>

// The graphics packages of the screens that every credit passes: card entry and music select. They are checked at
// boot, so that a cabinet whose credit could not be shown takes no coin.
namespace ui {

/// The 44 that card entry loads, in their order.
std::span<const int> GetCardEntryPackages();
/// Music select loads this one first: its lane preview draws the play's judgement words, which are not resident, and
/// is made while the others load.
inline constexpr int kMusicSelectLanePreviewPackage = 314;
/// The others of music select, in their order.
std::span<const int> GetMusicSelectPackages();

struct PackageFault {
    std::string file;  ///< "package " and its name below "/data/graphics/", or the catalogue that names none
    std::string fault;
};

/// Every package of those screens that would not load, each once.
std::vector<PackageFault> FindCreditPackageFaults();

}  // namespace ui
