/*
 * Fills clips with pictures that belong to a music: the level plate with its two digits, and for a
 * few listed musics an image in place of the title, artist or effector text. Textures are chosen
 * by name and set on clips found by name, and absent clips are skipped. The boolean answers tell
 * whether there is a picture for the request, not whether a clip was there to show it.
 */
#include "assets/pictures/music_clips.h"

#include <algorithm>
#include <span>

#include "platform/text/format.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/file_data.h"

using namespace QZ2D;

namespace {

constexpr int kHighestShownLevel = 99;

constexpr int kMusicsWithTitleImage[] = {1594, 1772, 1773, 1778, 2037};
constexpr int kMusicsWithArtistImage[] = {1660, 1774, 1896};
constexpr int kMusicsWithEffectorImage[] = {2037};

void ShowPicture(CMovieClip* clip, std::string_view textureName) {
    if (!clip)
        return;
    clip->SetTextureByName(textureName);
    clip->SetVisible(true);
}

// The music has to be listed and its texture has to be found: 2037 with "effector" needs
// "2037_effector". Without a layer the answer is still true, so the caller leaves the text out
// either way.
bool ShowSpecialImage(std::span<const int> musics, const char* kind, int musicId, const CLayerBase* layer,
                      std::string_view clipName) {
    if (std::ranges::find(musics, musicId) == musics.end())
        return false;
    // Without its picture a music keeps its text.
    const auto name = FixedFormatString<32>("%d_%s", musicId, kind);
    if (!FindTexture(name))
        return false;
    if (layer)
        ShowPicture(layer->GetMovieClip(clipName), name);
    return true;
}

}  // namespace

bool SetLevelDigits(const CLayerBase* layer, std::string_view clipPath, LevelDisplayStyle style, DifficultyKind kind,
                    int level) {
    // Clamped before it is split, so both digits stay within 0 to 9: 120 becomes 99, and 7 becomes
    // 0 and 7, with the leading zero shown.
    level = std::clamp(level, 0, kHighestShownLevel);
    const std::string_view plate = GetDifficultyFrameLabel(style, kind);
    const std::string_view tens = gamedata::GetLevelDigitLabel(style, level / 10);
    // Has to come before the symbol is set, as a refusal must leave the clip untouched.
    if (plate.empty() || tens.empty())
        return false;

    GraphicUtility::SetClipSymbol(layer, clipPath, assets::kLevelPlatePackage,
                                  gamedata::GetLevelDisplayLayerName(style));
    // Fetched after the symbol is set, because the children looked up below belong to the style's
    // own symbol.
    const CMovieClip* clip = layer ? layer->GetMovieClip(clipPath) : nullptr;
    if (!clip)
        return true;
    if (CMovieClip* plateClip = clip->GetChild("level_usr"))
        plateClip->SetTextureByName(plate);
    // The hexagon's symbol names its digit clips differently from the other styles.
    const bool isHexagon = style == LevelDisplayStyle::ZudaRozud;
    ShowPicture(clip->GetChild(isHexagon ? "level_00_usr" : "num_10_usr"), tens);
    ShowPicture(clip->GetChild(isHexagon ? "level_0_usr" : "num_01_usr"),
                gamedata::GetLevelDigitLabel(style, level % 10));
    return true;
}

bool ShowSpecialTitleImage(int musicId, const CLayerBase* layer, std::string_view clipName) {
    return ShowSpecialImage(kMusicsWithTitleImage, "title", musicId, layer, clipName);
}

bool ShowSpecialArtistImage(int musicId, const CLayerBase* layer, std::string_view clipName) {
    return ShowSpecialImage(kMusicsWithArtistImage, "artist", musicId, layer, clipName);
}

bool ShowSpecialEffectorImage(int musicId, const CLayerBase* layer, std::string_view clipName) {
    return ShowSpecialImage(kMusicsWithEffectorImage, "effector", musicId, layer, clipName);
}
