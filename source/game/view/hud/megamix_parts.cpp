/*
 * Shared pieces of the megamix displays: they turn a music key into a jacket, a level plate with
 * its number, and names. Jackets and names first replace the key's music by the one to be shown
 * for it, while levels are looked up with the key as given. A music that cannot be found yields an
 * empty optional, which callers have to test. The level text and its glyph preparation share one
 * style string, so the prepared glyphs are the ones drawn later.
 */
#include "game/view/hud/megamix_parts.h"

#include "assets/pictures/texture_managers.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_set.h"
#include "ui/level_select/level_title_overrides.h"

namespace Game::Hud {
namespace {

// Stored levels count from 0, so 0 to 19 stand for the shown levels 1 to 20.
constexpr int kLevelsShown = 20;
constexpr char kLevelStyle[] = "[f:11][sz:24]";
constexpr char kFigures[] = "0123456789";

bool IsBridge(MegamixMusicKey key) {
    return gamedata::IsBridgeMusic(static_cast<int>(key.musicId));
}

MegamixMusicKey ShownMusic(MegamixMusicKey key) {
    return {static_cast<std::uint32_t>(gamedata::GetShownMusicId(static_cast<int>(key.musicId))), key.difficulty};
}

}  // namespace

void PlayClipFrom(const QZ2D::CLayerBase& layer, std::string_view clip, std::string_view label) {
    GraphicUtility::SetClipFrameLabel(&layer, clip, label, false, true);
}

std::optional<ChartLevel> FindMegamixChartLevel(MegamixMusicKey key) {
    const MusicInfoEntry* music = FindMusic(static_cast<int>(key.musicId));
    if (!music)
        return std::nullopt;
    const auto chart = static_cast<std::size_t>(key.difficulty);
    // A difficulty without a chart slot takes kLevelsShown, which is just out of range and so
    // becomes level 0 below, without reading past the array.
    const int stored = chart < gamedata::kChartCount ? music->level[chart] : kLevelsShown;
    // Stored 0 gives 1 and stored 19 gives 20; a negative value or 20 and above gives 0.
    return ChartLevel{static_cast<std::int32_t>(GetDifficultyType(*music, static_cast<int>(key.difficulty))),
                      stored >= 0 && stored < kLevelsShown ? stored + 1 : 0};
}

std::function<void()> MakeJacketSource(SharedLayer layer, MegamixMusicKey card, std::string clipPath) {
    // The function holds its own layer handle, key and path, so it does not depend on the caller's
    // variables. The shown music is worked out once here, not at each call.
    return [layer = std::move(layer), key = ShownMusic(card), clipPath = std::move(clipPath)] {
        // Asked for anew at each call, so the clip takes whatever picture the manager gives at
        // that time.
        const VEM_BITMAP_INFO jacket = ThreadedTextureLoader::GetJacketTextureManager().GetJacketTexture(
            static_cast<int>(key.musicId), static_cast<int>(key.difficulty), assets::JacketSize::Normal);
        if (QZ2D::CMovieClip* clip = layer->GetMovieClip(clipPath))
            clip->SetBitmapInfo(jacket);
    };
}

void ShowMegamixLevel(QZ2D::CLayerBase& layer, const std::string& plateClip, CKazariFont& number, MegamixMusicKey key) {
    // A bridge has no chart of its own, so no plate: a card shown after it has its plate again.
    GraphicUtility::SetClipVisible(&layer, plateClip, !IsBridge(key));
    if (IsBridge(key)) {
        number.SetVisible(false);
        return;
    }
    const auto level = FindMegamixChartLevel(key);
    if (!level)
        return;
    layer.SetClipTexture(plateClip,
                         GetDifficultyFrameLabel(LevelDisplayStyle::Small, DifficultyKind{level->difficultyType}));
    // Undoes the hiding left by a bridge shown earlier with the same number.
    number.SetVisible(true);
    SetMegamixLevelText(number, level->level);
}

void SetMegamixLevelText(CKazariFont& number, std::int32_t level) {
    // At least two figures with a leading zero: level 7 gives "[f:11][sz:24]07".
    number.SetTextF("%s%02d", kLevelStyle, level);
}

void PrepareMegamixLevelGlyphs(FontSet& font) {
    // All ten figures behind the same style tags cover any level that SetMegamixLevelText can
    // write, short of a minus sign.
    font.PrepareGlyphs(std::string(kLevelStyle).append(kFigures));
}

std::optional<MegamixChartNames> FindMegamixChartNames(MegamixMusicKey card) {
    const MegamixMusicKey key = ShownMusic(card);
    const MusicInfoEntry* music = FindMusic(static_cast<int>(key.musicId));
    if (!music)
        return std::nullopt;
    const MusicSelect::LevelTitleOverride* named =
        MusicSelect::FindLevelTitleOverride(music->id, static_cast<int>(key.difficulty));
    // A title set for this music and difficulty goes before the names of the music's entry, so two
    // charts of one music can differ in name.
    if (named)
        return MegamixChartNames{std::string(named->title), std::string(named->artist)};
    return MegamixChartNames{music->display_title, music->artist_name};
}

std::optional<std::string> MegamixJacketTitle(MegamixMusicKey key) {
    const std::optional<MegamixChartNames> names = FindMegamixChartNames(key);
    if (!names)
        return std::nullopt;
    // The tags are part of the result, so glyphs prepared from this string get the same font and
    // size as the title.
    return "[f:12][sz:22]" + names->title;
}

}  // namespace Game::Hud
