/*
 * Fills a panel of clips below m_root in a layer that belongs to someone else. Refresh reads the
 * map, the character and the next reward, and rewrites texts, symbols and pictures from them;
 * Update and Draw only make the four texts follow their clips and paint them. A change in the
 * player's progress therefore shows after the next Refresh. The view remembers whose package it
 * showed last, so that it can release it when another character takes its place.
 */
#include "ui/adventure/my_room_progress_view.h"

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/jacket_loader.h"
#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/text/translations.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/text_types.h"

namespace PawletAdventure {

namespace {

// Indexes both kPlaces and m_texts, so a new text needs its entry at the same place in the table.
enum Text { kWorld = 0, kStage = 1, kProgress = 2, kNumber = 3 };

struct TextPlace {
    std::string_view clip;
    std::uint32_t align;
    bool fit;
};
constexpr TextPlace kPlaces[CMyRoomProgressView::kTexts] = {
    {"/text_world_usr", TextAlign::kLeft, true},
    {"/text_stage_usr", TextAlign::kLeft, true},
    {"/text_progress_usr", TextAlign::kRight, false},
    {"/progress_usr/num_usr", TextAlign::kCenter, true},
};
constexpr float kTextOffset = 4.0f;
constexpr float kLapOffset = -2.0f;
constexpr int kPackageLoadFlags = 16;
constexpr char kStageStyle[] = "[f:12][sz:16][c:1b1464]%s";
constexpr char kWorldStyle[] = "[f:12][sz:16][c:ffffff]%s";
constexpr std::string_view kRemaining =
    "[f:12][sz:16][c:ffffff][ol:3][olc:01213c]次の報酬まで残り [c:fff000]%d[c:ffffff] マス"_sjis;
constexpr std::string_view kCurrent = "[f:12][sz:16][c:ffffff][ol:3][olc:01213c]現在 [c:fff000]%d[c:ffffff] マス"_sjis;
constexpr char kProgressStyle[] = "[sz:22][c:ffffff][ol:3][olc:1b1564]%d/%d";
constexpr char kLapStyle[] = "[sz:38][c:ffffff][ol:3][olc:1b1564]%d";

/// The highest chart of a track reward's bits.
int RewardChart(std::uint32_t param) {
    // The highest bit comes first, and entry i stands for chart 4 - i. A param of 0x6 holds 0x4
    // and 0x2; 0x4 is met first, at i = 2, and gives 2. With none of these bits the result is 0.
    constexpr std::uint32_t kBits[] = {0x10, 0x8, 0x4, 0x2};
    for (int i = 0; i < static_cast<int>(std::size(kBits)); ++i) {
        if (param & kBits[i])
            return static_cast<int>(std::size(kBits)) - i;
    }
    return 0;
}

/// From whichever loaded package has the symbol.
void SwapSymbol(const QZ2D::CLayerBase* layer, const std::string& clipPath, std::string_view symbol) {
    if (QZ2D::CMovieClip* clip = layer->GetMovieClip(clipPath))
        clip->SetSymbol(symbol);
}

std::string FormatOne(std::string_view format, int value) {
    // The text is translated with its %d still in it, since the finished sentence would differ
    // with each number. The copy into a string gives the terminating null that a string_view does
    // not promise.
    return FormatString(std::string(gamedata::TranslateText(format)).c_str(), value);
}

}  // namespace

CMyRoomProgressView::CMyRoomProgressView(std::string root, QZ2D::CLayerBase* layer, QZ2D::Priority priority)
    : m_root(std::move(root)), m_layer(layer) {
    for (int i = 0; i < kTexts; ++i) {
        m_texts[i].SetupOnClip(layer, m_root + std::string(kPlaces[i].clip), priority, {}, vem::kWhite, kPlaces[i].fit);
        m_texts[i].SetAlign(kPlaces[i].align);
        // The number starts without an offset because Refresh sets one to suit the symbol it
        // picks.
        m_texts[i].SetOffset(0, i == kNumber ? 0.0f : kTextOffset);
    }
}

void CMyRoomProgressView::Refresh() {
    if (!m_layer)
        return;
    const int map = GetCurrentMapId();
    m_texts[kStage].SetTextF(kStageStyle, GetMapName(map).c_str());
    m_texts[kWorld].SetTextF(kWorldStyle, GetWorldName(GetMapWorldId(map)).c_str());
    ShowCharacter();
    const NextMasuReward next = GetNextMasuReward(map);
    // The position is asked for only when the id lies in the range of maps; any other id counts as
    // square 0.
    const int current = map >= 0 && map < kMapCount ? GetMapPosition(map) : 0;
    // Square 0 means that no reward is left on this map.
    const bool none = next.square == 0;
    if (map != kLongLoopMap) {
        // With nothing left to reach, nothing is left to walk either.
        m_texts[kProgress].SetText(FormatOne(kRemaining, none ? 0 : next.square - current));
        // The number's clip lies inside progress_usr, so each symbol comes with its own text
        // offset: 4 here, -2 for the long loop.
        SwapSymbol(m_layer, m_root + "/progress_usr", "num_progress_normal_s");
        m_texts[kNumber].SetTextF(kProgressStyle, current, GetGoalMasu(map));
        m_texts[kNumber].SetOffset(0, kTextOffset);
    } else {
        m_texts[kProgress].SetText(FormatOne(kCurrent, current));
        SwapSymbol(m_layer, m_root + "/progress_usr", "num_progress_infinity_s");
        // The count is of laps finished, and the panel shows the one under way: after two finished
        // laps it says 3.
        m_texts[kNumber].SetTextF(kLapStyle, GetMapGoalCount(kLongLoopMap) + 1);
        m_texts[kNumber].SetOffset(0, kLapOffset);
    }
    // ShowReward makes the clip visible again by itself, so hiding it here does not outlast the
    // next reward.
    if (none)
        m_layer->SetClipVisible(m_root + "/reward_usr", false);
    else
        ShowReward();
}

void CMyRoomProgressView::ShowCharacter() {
    const int character = GetSelectedCharacter();
    const int package = GetCharacterPackageIds(character).character;
    // Compares packages and not character ids: characters that share a package need neither a
    // release nor a load. Until m_shownCharacterValid is set, the 0 in m_shownCharacter means
    // nothing.
    if (!m_shownCharacterValid || GetCharacterPackageIds(m_shownCharacter).character != package) {
        const int previous = GetCharacterPackageIds(m_shownCharacter).character;
        // Before the first picture the view holds nothing of its own: the package that is loaded then is another
        // view's, such as the adventure character's, whose pictures would go with it.
        if (m_shownCharacterValid && FindIfsFileData(previous)) {
            const int released[] = {previous};
            GraphicUtility::ReleaseIfsList(released);
        }
        GraphicUtility::LoadIfs(package, kPackageLoadFlags);
    }
    // Done on every refresh, also when the package stayed the same. It must follow the load above,
    // because the picture is looked up in the loaded package; when that is not found, the clip is
    // left as it is.
    if (QZ2D::CMovieClip* image = m_layer->GetMovieClip(m_root + "/chara_usr/image_usr")) {
        if (QZ2D::CFileData* file = FindIfsFileData(package))
            image->SetTextureFromFileData(*file, "chara_mini");
    }
    m_shownCharacter = character;
    m_shownCharacterValid = true;
}

void CMyRoomProgressView::ShowReward() {
    const NextMasuReward next = GetNextMasuReward(GetCurrentMapId());
    const std::string clip = m_root + "/reward_usr";
    const std::string image = clip + "/image_usr";
    const RewardItem& item = next.reward.item;
    switch (item.kind) {
        case gamedata::ItemType::Music:
            // The image clip lies inside reward_usr, so the symbol is swapped first and the
            // picture then set in the new one.
            SwapSymbol(m_layer, clip, "reward_track");
            if (item.id == kRandomTrackId) {
                m_layer->SetClipTexture(image, "jk_hatena_s");
            } else if (const qz2d::VemTexturePtr jacket = CIndividualJacketLoader::GetInstance().GetJacket(
                           item.id, RewardChart(item.param), assets::JacketSize::Small)) {
                // The clip is handed only the bitmap info, so the view holds on to the texture
                // behind it for as long as the reward shows.
                m_rewardTexture = jacket;
                m_layer->SetTextureOfClips(image, jacket->GetBitmapInfo());
            }
            break;
        case gamedata::ItemType::AppealCard: {
            SwapSymbol(m_layer, clip, "reward_appeal");
            const TextureAndBitmapInfo card = GetAppealCardTexture(static_cast<std::uint16_t>(item.id));
            m_rewardTexture = card.texture;
            m_layer->SetTextureOfClips(image, card.bitmapInfo);
            break;
        }
        // The symbol is the whole picture here; no texture is set.
        case gamedata::ItemType::Achievement: SwapSymbol(m_layer, clip, "reward_achievement"); break;
        // Returns at once, as the line after the switch would show the clip again.
        default: m_layer->SetClipVisible(clip, false); return;
    }
    m_layer->SetClipVisible(clip, true);
}

void CMyRoomProgressView::Update() {
    for (CULKazariFontMcOff& text : m_texts)
        text.UpdateFromClip();
}

void CMyRoomProgressView::Draw() {
    for (CULKazariFontMcOff& text : m_texts)
        text.Draw();
}

}  // namespace PawletAdventure
