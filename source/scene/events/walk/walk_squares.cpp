/*
 * Draws the walk's squares and the progress numbers by setting symbols, textures and frame labels
 * on clips found by path under a shared layer. A square hands its rewards to its reward view,
 * which picks one and shows it; the square then reads the kind, music and chart back from the view
 * to choose its chest, and stores the sound that PlayGet later plays. Reset returns a square to
 * the plain state, so that it can take other rewards. The progress numbers are split into one clip
 * per digit, and their panel holds a reward view of its own.
 */
#include "scene/events/walk/walk_squares.h"

#include <algorithm>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr int kChestSound = 193;
constexpr int kItemSquare = 1;
constexpr int kPlainSquare = 0;
constexpr int kAppealCardFallback = 5001;
constexpr int kSmallJacketWidth = 108;
constexpr int kLargeJacketWidth = 300;
constexpr float kDimDigit = 0.5f;
constexpr int kMostMoves = 99;
constexpr int kMostDistance = 999;
constexpr int kArrowDistance = 4;
constexpr int kNormalDigits = 3;
constexpr int kInfinityDigits = 5;
constexpr int kMoveDigits = 2;
// Indexed by PawAdvNumUnits::Label, so the order must follow that enum.
constexpr std::string_view kNextRewardLabels[] = {"in", "in_end", "out", "out_end"};

struct ChestTextures {
    std::string_view closed;
    std::string_view open;
};
// Indexed by chart number, from 0 to 4; ShowTrackChest gives any other chart the normal chest.
constexpr ChestTextures kTrackChests[] = {{"chest_track_nov_close", "chest_track_nov_open"},
                                          {"chest_track_adv_close", "chest_track_adv_open"},
                                          {"chest_track_exh_close", "chest_track_exh_open"},
                                          {"chest_track_kst_close", "chest_track_kst_open"},
                                          {"chest_track_mxm_close", "chest_track_mxm_open"}};
constexpr ChestTextures kNormalChest{"chest_normal_close", "chest_normal_open"};

/// The highest chart of the mask, 0 for none.
int HighestChart(std::uint32_t mask) {
    // The loop climbs and keeps the last set bit: a mask with bits 0 and 2 set gives 2. A mask
    // with just bit 0 gives 0, the same as an empty one.
    int chart = 0;
    for (int bit = 0; bit < gamedata::kChartCount; ++bit) {
        if (mask >> bit & 1u)
            chart = bit;
    }
    return chart;
}

/// What a square shows of its rewards: the one of the smallest kind.
const MasuReward& ChooseReward(const std::vector<MasuReward>& rewards) {
    // The list must not be empty, since the result of min_element is dereferenced unchecked; both
    // callers return early for an empty one. Among rewards of the same kind the first wins. The
    // reference points into the caller's vector.
    return *std::ranges::min_element(rewards, {},
                                     [](const MasuReward& reward) { return static_cast<int>(reward.item.kind); });
}

// The width comes from the clip of the symbol in place, so the symbol must be set before this is
// asked: 108 gives Small, 300 Normal and other widths Big.
assets::JacketSize JacketSizeFor(const QZ2D::CMovieClip& image) {
    const int width = image.GetWidth();
    return width == kSmallJacketWidth   ? assets::JacketSize::Small
           : width == kLargeJacketWidth ? assets::JacketSize::Normal
                                        : assets::JacketSize::Big;
}

}  // namespace

PawAdvMasuRewardView::PawAdvMasuRewardView(QZ2D::CLayerBase* layer, std::string clipPath)
    : m_layer(layer), m_clipPath(std::move(clipPath)) {}

void PawAdvMasuRewardView::SetVisible(bool visible) {
    if (m_layer)
        m_layer->SetClipVisible(m_clipPath, visible);
}

void PawAdvMasuRewardView::SetGot(bool got) {
    // Kept even when the symbol in place has no "get_usr" clip, so that ShowSymbol can apply it to
    // the next symbol.
    m_got = got;
    if (m_layer && m_layer->RootClip().HasChild(m_clipPath + "/get_usr"))
        m_layer->SetClipVisible(m_clipPath + "/get_usr", got);
}

void PawAdvMasuRewardView::ShowSymbol(Shown shown, std::string_view symbol) {
    // The symbol is set just when the kind of picture changes; a second track on the same view
    // reuses the clip and replaces its picture.
    if (m_shown != shown && m_layer)
        GraphicUtility::SetClipSymbol(m_layer, m_clipPath, kProgressPackage, symbol);
    m_shown = shown;
    // The mark is a clip inside the symbol, so a newly set symbol has to be given the state again.
    SetGot(m_got);
}

void PawAdvMasuRewardView::SetReward(const std::vector<MasuReward>& rewards) {
    if (rewards.empty()) {
        // The kind, music and chart keep their last values here, so callers must ask HasReward
        // before they trust them.
        m_hasReward = false;
        SetVisible(false);
        return;
    }
    SetVisible(true);
    const MasuReward& chosen = ChooseReward(rewards);
    m_rewardKind = static_cast<int>(chosen.item.kind);
    m_hasReward = true;
    switch (chosen.item.kind) {
        case gamedata::ItemType::Music: ShowTrack(chosen.item.id, HighestChart(chosen.item.param)); break;
        case gamedata::ItemType::AppealCard: ShowAppealCard(chosen.item.id); break;
        case gamedata::ItemType::Achievement: ShowSymbol(Shown::Achievement, "reward_achievement"); break;
        // Other kinds borrow the track's symbol, with kNoMap in place of a music id. The kind
        // stored above stays the real one, so PawAdvMasu::SetReward still gives them the normal
        // chest.
        default: ShowTrack(kNoMap, 0); break;
    }
}

void PawAdvMasuRewardView::ReadJacketAhead(const std::vector<MasuReward>& rewards) {
    if (rewards.empty())
        return;
    // Chosen just as SetReward chooses, so the jacket read ahead is the one it will ask for. The
    // random track is left out because its picture is set by name and not through the jacket
    // loader.
    const MasuReward& chosen = ChooseReward(rewards);
    if (chosen.item.kind != gamedata::ItemType::Music || chosen.item.id == kRandomTrackId)
        return;
    // The symbol decides the jacket's size, and stays for SetReward.
    ShowSymbol(Shown::Track, "reward_track");
    if (const QZ2D::CMovieClip* image = TrackImage())
        CIndividualJacketLoader::GetInstance().ReadJacketAhead(chosen.item.id, HighestChart(chosen.item.param),
                                                               JacketSizeFor(*image));
}

QZ2D::CMovieClip* PawAdvMasuRewardView::TrackImage() const {
    return m_layer ? m_layer->GetMovieClip(m_clipPath + "/image_usr") : nullptr;
}

void PawAdvMasuRewardView::ShowTrack(int musicId, int chart) {
    ShowSymbol(Shown::Track, "reward_track");
    // Stored before the clip is looked up: the square reads them to choose its chest even when the
    // picture's clip is missing.
    m_musicId = musicId;
    m_chart = chart;
    QZ2D::CMovieClip* image = TrackImage();
    if (!image)
        return;
    const int width = image->GetWidth();
    const assets::JacketSize size = JacketSizeFor(*image);
    if (musicId == kRandomTrackId) {
        image->SetTextureByName(width == kSmallJacketWidth   ? "jk_hatena_s"
                                : width == kLargeJacketWidth ? "jk_hatena"
                                                             : "");
    } else if (const qz2d::VemTexturePtr jacket =
                   CIndividualJacketLoader::GetInstance().GetJacket(musicId, chart, size)) {
        // The view holds the texture along with the clip's use of its bitmap.
        m_texture = jacket;
        image->SetBitmapInfo(jacket->GetBitmapInfo());
    }
    image->SetVisible(true);
}

void PawAdvMasuRewardView::ShowAppealCard(int cardId) {
    ShowSymbol(Shown::AppealCard, "reward_appeal");
    QZ2D::CMovieClip* image = m_layer ? m_layer->GetMovieClip(m_clipPath + "/image_usr") : nullptr;
    if (!image)
        return;
    // A card that the catalog lacks is shown as card 5001.
    if (!gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId))
        cardId = kAppealCardFallback;
    const TextureAndBitmapInfo card = GetAppealCardTexture(cardId);
    m_texture = card.texture;
    image->SetBitmapInfo(card.bitmapInfo);
    image->SetVisible(true);
}

// The reward view's path is built from the member, as the parameter has been moved from by then.
// This relies on m_clipPath being declared before m_rewardView.
PawAdvMasu::PawAdvMasu(QZ2D::CLayerBase* layer, std::string clipPath)
    : m_layer(layer), m_clipPath(std::move(clipPath)), m_rewardView(layer, m_clipPath + "/reward_usr") {
    if (m_layer && m_layer->GetMovieClip(m_clipPath)) {
        // The square's symbol goes first, because the chest's clip is looked up inside it.
        GraphicUtility::SetClipSymbol(m_layer, m_clipPath, kProgressPackage, "masu_unit");
        GraphicUtility::SetClipSymbol(m_layer, m_clipPath + "/parts_usr/chest_usr", kProgressPackage, "chest_pawadv");
    }
}

void PawAdvMasu::Reset() {
    SetVisible(true);
    SetFlag(Flag::None);
    if (m_layer)
        m_layer->SetClipVisible(m_clipPath + "/parts_usr/chest_usr", false);
    // Without this, a square reused as a plain one would still play the chest's sound in PlayGet.
    m_onChestOpen = nullptr;
    PlayAnimation(Animation::Loop);
    SetSquareKind(kPlainSquare);
    // Clears HasReward, so that a later SetVisible(true) on the square does not bring the old
    // reward back.
    m_rewardView.SetReward({});
    m_rewardView.SetVisible(false);
    m_rewardView.SetGot(false);
}

void PawAdvMasu::SetReward(const std::vector<MasuReward>& rewards) {
    m_rewardView.SetReward(rewards);
    // HasReward is needed besides the kind, since an emptied view keeps the kind of its last
    // reward.
    const bool track =
        m_rewardView.HasReward() && m_rewardView.GetRewardKind() == static_cast<int>(gamedata::ItemType::Music);
    const int music = track && m_rewardView.ShowsTrack() ? m_rewardView.GetShownMusic() : 0;
    // A random track has no chart to show, so it takes the normal chest like the rewards that are
    // not tracks. A track whose highest chart is 2 takes the third entry of kTrackChests.
    if (track && music != kRandomTrackId)
        ShowTrackChest(m_rewardView.GetShownChart());
    else
        ShowNormalChest();
    SetSquareKind(kItemSquare);
}

void PawAdvMasu::ShowNormalChest() {
    ShowChestTextures(kNormalChest.closed, kNormalChest.open);
}

void PawAdvMasu::ShowTrackChest(int chart) {
    if (chart < 0 || chart >= std::ssize(kTrackChests)) {
        ShowNormalChest();
        return;
    }
    ShowChestTextures(kTrackChests[chart].closed, kTrackChests[chart].open);
}

void PawAdvMasu::ShowChestTextures(std::string_view closed, std::string_view open) {
    if (!m_layer)
        return;
    const std::string chest = m_clipPath + "/parts_usr/chest_usr";
    m_layer->SetClipVisible(chest, true);
    m_layer->SetClipTexture(chest + "/close_usr", closed);
    m_layer->SetClipTexture(chest + "/open_usr", open);
    // Showing a chest is what gives the square its opening sound; a square without one stays
    // silent in PlayGet.
    m_onChestOpen = [] { CtrlSound::Play(Sound::Bank::System, kChestSound); };
}

void PawAdvMasu::SetFlag(Flag flag) {
    if (!m_layer)
        return;
    const std::string clip = m_clipPath + "/flag_usr";
    m_layer->SetClipVisible(clip, flag != Flag::None);
    // The symbol is left as it was when the flag is hidden; the next Start or Goal sets it anew.
    if (flag != Flag::None)
        GraphicUtility::SetClipSymbol(m_layer, clip, kProgressPackage, flag == Flag::Goal ? "flag_goal" : "flag_start");
}

void PawAdvMasu::SetSquareKind(int kind) {
    if (m_layer)
        m_layer->SetClipTexture(m_clipPath + "/masu_usr", kind == kItemSquare ? "masu_normal_item" : "masu_normal_non");
}

void PawAdvMasu::SetVisible(bool visible) {
    if (m_layer)
        m_layer->SetClipVisible(m_clipPath, visible);
    // The reward follows the square, but showing a square without a reward must not show an empty
    // view.
    m_rewardView.SetVisible(visible && m_rewardView.HasReward());
}

void PawAdvMasu::PlayAnimation(Animation animation) {
    // Indexed by Animation, so the order must follow that enum.
    static constexpr std::string_view kLabels[] = {"loop", "get", "get_end"};
    const std::string_view label = kLabels[static_cast<int>(animation)];
    QZ2D::CMovieClip* clip = m_layer ? m_layer->GetMovieClip(m_clipPath) : nullptr;
    if (!clip || !clip->HasLabel(label))
        return;
    clip->SetFrameLabel(label, false, true);
    // The chest is a clip of its own and is sent to the same label, to run in step with its
    // square. If the square lacks the label, the chest is left alone too.
    if (QZ2D::CMovieClip* chest = m_layer->GetMovieClip(m_clipPath + "/parts_usr/chest_usr"))
        chest->SetFrameLabel(label, false, true);
}

void PawAdvMasu::PlayGet(bool end) {
    // The sound belongs to the opening: the later call with `end` moves the animation on without
    // playing it again.
    if (!end && m_onChestOpen)
        m_onChestOpen();
    PlayAnimation(end ? Animation::GetEnd : Animation::Get);
    m_rewardView.SetGot(true);
}

// As in PawAdvMasu, the reward view's path needs m_path to be declared before it.
PawAdvNumUnits::PawAdvNumUnits(QZ2D::CLayerBase* layer, std::string path, bool infinity)
    : m_layer(layer),
      m_path(std::move(path)),
      m_rewardView(layer, m_path + "/next_reward_usr/reward_usr"),
      m_infinity(infinity) {
    if (m_layer)
        GraphicUtility::SetClipSymbol(m_layer, m_path + "/progress_usr", kProgressPackage,
                                      infinity ? "num_progress_infinity" : "num_progress_nomal");
}

std::string PawAdvNumUnits::DigitClipName(int place, int count) {
    std::string name(static_cast<std::size_t>(count), '0');
    // Places count from the right, the name from the left: place 0 of 3 gives "001_usr" and place
    // 2 gives "100_usr". The place must lie between 0 and count - 1.
    name[static_cast<std::size_t>(count - 1 - place)] = '1';
    return name + "_usr";
}

void PawAdvNumUnits::SetDigits(QZ2D::CLayerBase* layer, const std::string& clipPath, int value, int count) {
    if (!layer)
        return;
    // The value is divided even where a clip is missing, so the other digits keep their places.
    // Digits beyond the count are dropped: 1234 in three digits shows 234. The value must not be
    // negative, as % would keep its sign and put a minus in the picture's name.
    for (int place = 0; place < count; ++place, value /= 10) {
        if (QZ2D::CMovieClip* clip = layer->GetMovieClip(clipPath + "/" + DigitClipName(place, count))) {
            // What is left of the value is tested, not the digit. For 105 the middle zero still
            // has 10 left and stays bright; for 7 both upper zeros are dimmed. The ones are never
            // dimmed, so 0 still shows one bright digit.
            const bool leadingZero = value == 0 && place > 0;
            clip->SetTextureByName(FormatString("num_pawadv_%d", value % 10));
            clip->SetColor(leadingZero ? kDimDigit : 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
}

void PawAdvNumUnits::SetNumerator(int value) {
    SetDigits(m_layer, m_path + "/progress_usr/bunshi_usr", value, m_infinity ? kInfinityDigits : kNormalDigits);
}

void PawAdvNumUnits::SetDenominator(int value) {
    SetDigits(m_layer, m_path + "/progress_usr/bunbo_usr", value, m_infinity ? kInfinityDigits : kNormalDigits);
}

void PawAdvNumUnits::SetMoves(int value) {
    // Clamped to what two digits can hold; 120 would otherwise show as 20.
    SetDigits(m_layer, m_path + "/num_move_usr/num_usr", std::clamp(value, 0, kMostMoves), kMoveDigits);
    if (QZ2D::CMovieClip* panel = m_layer ? m_layer->GetMovieClip(m_path + "/num_move_usr") : nullptr)
        panel->SetFrameLabel("move", true, true);
}

void PawAdvNumUnits::SetNextReward(int distance, bool show) {
    if (!m_layer)
        return;
    m_layer->SetClipVisible(m_path + "/next_reward_usr", show);
    // The arrow appears from a distance of 5. The test uses the distance as given, while the
    // digits below use the clamped one.
    m_layer->SetClipVisible(m_path + "/next_reward_usr/arrow_usr", show && distance > kArrowDistance);
    if (show)
        SetDigits(m_layer, m_path + "/next_reward_usr/num_usr", std::clamp(distance, 0, kMostDistance), kNormalDigits);
}

void PawAdvNumUnits::PlayNextReward(Label label) {
    QZ2D::CMovieClip* panel = m_layer ? m_layer->GetMovieClip(m_path + "/next_reward_usr") : nullptr;
    const std::string_view name = kNextRewardLabels[static_cast<int>(label)];
    if (panel && panel->HasLabel(name))
        panel->SetFrameLabel(name, false, true);
}

bool PawAdvNumUnits::IsNextRewardPast(Label label) const {
    const QZ2D::CMovieClip* panel = m_layer ? m_layer->GetMovieClip(m_path + "/next_reward_usr") : nullptr;
    // A missing panel counts as past the label, so that a caller waiting for the animation is not
    // held up by it.
    return !panel || panel->IsPastLabel(kNextRewardLabels[static_cast<int>(label)]);
}

bool PawAdvNumUnits::IsNextRewardAt(Label label) const {
    const QZ2D::CMovieClip* panel = m_layer ? m_layer->GetMovieClip(m_path + "/next_reward_usr") : nullptr;
    // True for a missing panel too, for the same reason.
    return !panel || panel->IsAtLabel(kNextRewardLabels[static_cast<int>(label)]);
}

}  // namespace PawletAdventure::TotalResult
