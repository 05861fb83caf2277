/*
 * Shows a character in a movie clip of a layer and plays its labelled animations. SetCharacter
 * loads a common package and the character's own: the common one gives the clip its symbol once,
 * then ShowBody puts the character's picture into that symbol. PlayAnimation and IsPastLabel work
 * on a clip inside it. Clips are looked up by path on each call, and a missing one makes the call
 * do nothing or give false.
 */
#include "ui/adventure/adventure_character.h"

#include "assets/sound/sound_control.h"
#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"

namespace PawletAdventure {

namespace {

constexpr std::string_view kCharacterSymbol = "chara";
constexpr std::string_view kAnimeClip = "/anime_usr";
constexpr std::string_view kEffectClip = "/eff_moya_usr";
// What the common symbol shows of the form: a picture that each form's own package holds under one name.
constexpr std::string_view kBodyClip = "/anime_usr/body_usr";
constexpr std::string_view kBodyPicture = "chara_body";
constexpr std::string_view kEffectLabel = "select_in";
constexpr int kAppearSound = 196;

// Indexed by the value of CharacterAnimation, so the order must match the enum: value 2 plays
// "get".
constexpr std::string_view kAnimationLabels[] = {"loop",     "move",  "get",     "get_end",
                                                 "warp_out", "loop3", "warp_in", "loop4"};

// A value outside the table gives an empty label, which callers treat as no animation.
std::string_view LabelOf(CharacterAnimation animation) {
    const auto index = static_cast<std::size_t>(animation);
    return index < std::size(kAnimationLabels) ? kAnimationLabels[index] : std::string_view{};
}

// Looks among the loaded packages first, so that one already there is not loaded again.
QZ2D::CFileData* LoadPackage(int package) {
    if (QZ2D::CFileData* loaded = FindIfsFileData(package))
        return loaded;
    return GraphicUtility::LoadIfs(package);
}

}  // namespace

void PawletAdventureCharacter::LoadPackages(int characterId) {
    const CharacterPackageIds packages = GetCharacterPackageIds(characterId);
    LoadPackage(packages.common);
    LoadPackage(packages.character);
}

PawletAdventureCharacter::PawletAdventureCharacter(QZ2D::CLayerBase* layer, std::string_view clipPath)
    : m_layer(layer), m_clipPath(clipPath) {
    // Silent, so the first character appears without effect or sound.
    SetCharacter(GetSelectedCharacter(), true);
}

QZ2D::CMovieClip* PawletAdventureCharacter::GetClip() const {
    return m_layer ? m_layer->GetMovieClip(m_clipPath) : nullptr;
}

QZ2D::CMovieClip* PawletAdventureCharacter::GetAnimeClip() const {
    return m_layer ? m_layer->GetMovieClip(m_clipPath + std::string(kAnimeClip)) : nullptr;
}

void PawletAdventureCharacter::SetCharacter(int characterId, bool silent) {
    // Without a clip nothing is recorded, so the next call still counts as the first and sets the
    // symbol.
    QZ2D::CMovieClip* clip = GetClip();
    if (!clip)
        return;
    const CharacterPackageIds packages = GetCharacterPackageIds(characterId);
    QZ2D::CFileData* common = LoadPackage(packages.common);
    if (m_hasCharacter) {
        const CharacterPackageIds previous = GetCharacterPackageIds(m_characterId);
        // Packages are compared, not character ids: two ids that share a package keep it loaded.
        // Otherwise the old one is released before the new one is loaded.
        if (previous.character != packages.character) {
            const int released[] = {previous.character};
            GraphicUtility::ReleaseIfsList(released);
            LoadPackage(packages.character);
        }
    } else {
        LoadPackage(packages.character);
    }
    if (!m_hasCharacter && common)
        clip->SetSymbolFromFileData(*common, kCharacterSymbol);
    // Must follow the symbol, which holds the body clip that takes the picture.
    ShowBody(packages.character);
    // Setting the same character again refreshes the body but does not repeat the effect. The
    // sound depends on the effect clip: without the clip, neither plays.
    if ((!m_hasCharacter || characterId != m_characterId) && !silent) {
        if (QZ2D::CMovieClip* effect = m_layer->GetMovieClip(m_clipPath + std::string(kEffectClip))) {
            effect->SetFrameLabel(kEffectLabel, false, true);
            CtrlSound::Play(Sound::Bank::System, kAppearSound);
        }
    }
    clip->SetVisible(true);
    // Recorded last, because the steps above compare the new character with the previous one.
    m_characterId = characterId;
    m_hasCharacter = true;
}

// Uses m_layer unchecked, so it may be called only after GetClip has found a clip.
void PawletAdventureCharacter::ShowBody(int characterPackage) {
    QZ2D::CFileData* own = FindIfsFileData(characterPackage);
    QZ2D::CMovieClip* body = m_layer->GetMovieClip(m_clipPath + std::string(kBodyClip));
    if (own && body)
        body->SetTextureFromFileData(*own, kBodyPicture);
}

void PawletAdventureCharacter::PlayAnimation(CharacterAnimation animation) {
    QZ2D::CMovieClip* anime = GetAnimeClip();
    const std::string_view label = LabelOf(animation);
    // An unknown label leaves the clip playing what it was.
    if (anime && !label.empty() && anime->FindLabelFrame(label))
        anime->SetFrameLabel(label, false, true);
}

// False also when the clip or the label is missing, so a caller that waits for true needs another
// way out.
bool PawletAdventureCharacter::IsPastLabel(CharacterAnimation animation, int offset) const {
    const QZ2D::CMovieClip* anime = GetAnimeClip();
    const std::string_view label = LabelOf(animation);
    return anime && !label.empty() && anime->FindLabelFrame(label) && anime->IsPastLabel(label, offset);
}

}  // namespace PawletAdventure
