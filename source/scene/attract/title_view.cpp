/*
 * Builds the title screen's three layers and lets a scene start, hide, fade and refresh them. The
 * constructor creates the layers, fills the event icons once and leaves prompt, marks and icons
 * hidden until ShowPrompt brings them in. The press-start update remembers what it last showed and
 * where the prompt stood, so it can be called repeatedly and still act on changes alone. The
 * methods use the layers without checking for null.
 */
#include "scene/attract/title_view.h"

#include <algorithm>
#include <utility>

#include "assets/sound/sound_control.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/ulm/orbcoin.h"
#include "host/ulm/system.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"

using GraphicUtility::CreateLayerById;

namespace {

constexpr int kTitlePackage = 27;
constexpr int kLanguagePackage = 28;
constexpr int kRegionUPackage = 29;
constexpr int kEventPackage = 30;
constexpr QZ2D::Priority kTitlePriority = 76;
constexpr QZ2D::Priority kIconPriority = 75;
constexpr QZ2D::Priority kMarkPriority = 60;
constexpr std::string_view kPromptClip = "press_usr";
constexpr std::string_view kGuideClip = "guide_usr";

bool HasGoodsCampaign() {
    constexpr int kCampaignGoodsType = 7;
    return std::ranges::count(gamedata::GameData<CCommonGameData>().factoryGoods, kCampaignGoodsType,
                              &gamedata::FactoryGoods::goods_type);
}

std::vector<const char*> ListEventIcons() {
    using enum EventSwitchId;
    // The order is the priority, because FillEventIcons has five slots. With the goods campaign
    // and all six events on, the list holds seven names, and icon_megamix and icon_adventure get
    // no slot.
    constexpr std::pair<EventSwitchId, const char*> kIcons[] = {
        {CROSSCUP_MODE, "icon_cross_cup"},        {ICON_PRISM_BREAK, "icon_prism_break"},
        {ICON_FORUM_INFLUX, "icon_forum_influx"}, {ARENA_ENABLE, "icon_arena"},
        {MEGAMIX_ENABLE, "icon_megamix"},         {PAWADV_ENABLE, "icon_adventure"}};
    std::vector<const char*> icons;
    if (HasGoodsCampaign())
        icons.push_back("icon_goods");
    for (const auto& [event, icon] : kIcons) {
        if (IsEventEnabled(event))
            icons.push_back(icon);
    }
    return icons;
}

}  // namespace

namespace scene {

std::vector<int> TitleView::GetPackages() {
    std::vector packages = {kTitlePackage, kLanguagePackage, kEventPackage};
    if (GetRegionCode() == platform::RegionCode::U)
        packages.push_back(kRegionUPackage);
    return packages;
}

TitleView::TitleView()
    : m_title(CreateLayerById(kTitlePackage, "title", kTitlePriority)),
      m_marks(CreateLayerById(kTitlePackage, "orbinet", kMarkPriority)),
      m_icons(CreateLayerById(kEventPackage, "event_icon", kIconPriority)) {
    // A layer that could not be created is null, and the calls below would dereference it. The
    // owner finds out through IsComplete.
    if (!IsComplete())
        return;
    m_title->SetClipVisible(kPromptClip, false);
    m_marks->SetVisible(false);
    m_icons->SetVisible(false);
    FillEventIcons();
}

void TitleView::FillEventIcons() {
    constexpr std::size_t kSlotCount = 5;
    const std::vector<const char*> icons = ListEventIcons();
    // Clip names count from 01 while slots count from 0: three icons fill icon01_usr to
    // icon03_usr, and the clips after them are left as they are.
    for (std::size_t slot = 0; slot < std::min(icons.size(), kSlotCount); ++slot)
        m_icons->SetClipTexture(FormatString("icon%02zu_usr", slot + 1), icons[slot]);
}

void TitleView::PlayTitleMovieFromStart() {
    m_title->SetFrame(0, /*withChildren=*/true, /*play=*/true);
}

void TitleView::SkipOpening() {
    // Past the label, a jump would throw the running loop back to its start, so a late skip does
    // nothing.
    if (!IsOpeningOver())
        m_title->SetFrameLabel("loop", /*withChildren=*/false, /*play=*/true);
}

bool TitleView::IsOpeningOver() const {
    return m_title->IsPastLabel("loop");
}

void TitleView::ShowPrompt(bool withPrompt) {
    m_promptShown = withPrompt;
    m_title->SetClipVisible(kPromptClip, withPrompt);
    if (withPrompt)
        GraphicUtility::SetClipFrameLabel(m_title.get(), kPromptClip, "in", /*withChildren=*/false, /*play=*/true);
    GraphicUtility::StartLayer(m_marks.get());
    GraphicUtility::StartLayer(m_icons.get());
}

void TitleView::HidePrompt() {
    m_promptShown = false;
    m_title->SetClipVisible(kPromptClip, false);
    m_marks->SetFrameLabel("out", /*withChildren=*/true, /*play=*/true);
}

void TitleView::ShowGuide(bool shown) {
    m_title->SetClipVisible(kGuideClip, shown);
}

void TitleView::ShowArt(float alpha) {
    for (QZ2D::CLayerBase* layer : {m_title.get(), m_marks.get(), m_icons.get()})
        layer->SetColorMul(alpha, 1, 1, 1);
}

void TitleView::UpdatePressStartText(bool canStart) {
    constexpr int kVoiceCount = 2;
    // The remembered choice starts empty, and an empty optional differs from both true and false,
    // so the first call sets the text whatever it is given. Calls with false, false, true set it
    // at the first and the third.
    if (std::exchange(m_shownChoice, canStart) != canStart) {
        GraphicUtility::SetClipSymbol(m_title.get(), "text_usr", kTitlePackage,
                                      canStart ? "text_press_start_button" : "text_coin_pass");
    }
    const QZ2D::CMovieClip* prompt = m_title->GetMovieClip(kPromptClip);
    const bool atVoiceFrame = m_promptShown && prompt && prompt->IsAtLabel("voice");
    // The exchange must stand first: it stores the flag even when the prompt is off its voice
    // frame. Behind the other test it would be skipped then, the flag would stay true, and the
    // voice would play once and never again. The count alternates between voices 0 and 1.
    if (!std::exchange(m_atVoiceFrame, atVoiceFrame) && atVoiceFrame)
        CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_01_title,
                                                          m_voiceCount++ % kVoiceCount);
}

void TitleView::UpdateOnlineServiceMarks() {
    const bool hasMarks = GetRegionCode() != platform::RegionCode::K;
    const UlmOrbcoinStatus eMoney = ulm_orbcoin_get_status();
    const bool online = ulm_orb3_get_status().result == UlmServiceResult::Ready;
    const CoinSettings& coin = gamedata::GameData<CCabinetSettingGameData>().coin;

    m_marks->SetClipTexture("orbinet_usr", online ? "orbinet_ok" : "orbinet_ng");
    m_marks->SetClipTexture("vorlix_usr", eMoney == UlmOrbcoinStatus::Usable ? "vorlix_ok" : "vorlix_ng");
    // A service that is offered but not usable still shows, with the vorlix_ng texture; the mark
    // disappears when it is not offered or in region K.
    m_marks->SetClipVisible("vorlix_usr", hasMarks && eMoney != UlmOrbcoinStatus::NotOffered);
    m_marks->SetClipVisible("mobile_usr", platform::IsJapanRegion());
    m_marks->SetClipVisible("icon_freep_usr",
                            hasMarks && coin.freeFirstPlay && !coin.freePlay && gamedata::IsNormalOperation());
}

}  // namespace scene
