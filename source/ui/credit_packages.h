#pragma once

#include <span>
#include <string>
#include <vector>

// The graphics packages of the screens that every credit passes: card entry, music select, the play's own, the end of a
// track and the total result. They are checked at boot, so that a cabinet whose credit could not be shown takes no
// coin.
namespace ui {

/// The 44 that card entry loads, in their order.
std::span<const int> GetCardEntryPackages();
/// Music select loads this one first: its lane preview draws the play's judgement words, which are not resident, and
/// is made while the others load.
inline constexpr int kMusicSelectLanePreviewPackage = 314;
/// The others of music select, in their order.
std::span<const int> GetMusicSelectPackages();
/// Those that every play loads for its gauge, judgements and frame, whatever the chart.
std::span<const int> GetPlayPackages();
/// The standard result panel's own, which it names by these.
inline constexpr int kResultPackage = 44;
inline constexpr int kResultLanguagePackage = 45;
inline constexpr int kGaugePackage = 318;
inline constexpr int kPlayDataPackage = 319;
inline constexpr int kKelvancePackage = 191;
inline constexpr int kKelvanceLanguagePackage = 192;
inline constexpr int kAdventureWindowPackage = 390;
/// Those that the standard result panel loads after every track; the older cabinet's panel adds its option packages.
std::span<const int> GetResultPanelPackages();
std::span<const int> GetResultPanelOptionPackages();
/// Those that a track's end loads for the result that follows it.
std::span<const int> GetTrackEndPackages();
std::span<const int> GetTotalResultPackages();

struct PackageFault {
    std::string file;  ///< "package " and its name below "/data/graphics/", or the catalogue that names none
    std::string fault;
};

/// Every package of those screens that would not load, each once.
std::vector<PackageFault> FindCreditPackageFaults();

}  // namespace ui
