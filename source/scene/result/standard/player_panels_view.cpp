/*
 * Fills the player's panel and one panel for each partner on the result's main layer, by binding
 * slots of the shared text set to clips and by swapping symbols, textures and frames. The text
 * builders in the anonymous namespace serve two callers: LayOutPlayerPanelTexts lays their strings
 * out ahead, and the setup methods later set the same strings on the clips, so a style changed in
 * a builder stays the same in both. Rankings compare either scores or EX scores, picked in one
 * place by RankValue. A clip that the layout lacks ends the setup of its panel.
 */
#include "scene/result/standard/player_panels_view.h"

#include <algorithm>
#include <array>
#include <functional>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/music/cabinet_hiscore_rank.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/rules/titles.h"
#include "gamedata/stage/stage_record.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/text/text_types.h"
#include "scene/result/standard/member_widgets.h"
#include "scene/result/standard/result_packages.h"

namespace {

using namespace ResultText;

// The player and three partners. SetRanking indexes kRankLabels by rank - 1, so the labels must
// not be fewer than this.
constexpr int kRankSlots = 4;
constexpr const char* kRankLabels[] = {"ranking_no_01", "ranking_no_02", "ranking_no_03", "ranking_no_04"};
// Indexed by partner number up to gamedata::kMaxPartners, which must not exceed the number of
// paths here.
constexpr const char* kMemberPaths[] = {"matching_usr/matching_01_usr", "matching_usr/matching_02_usr",
                                        "matching_usr/matching_03_usr"};
constexpr const char* kTitleStyle = "[f:12][c:FFFFFFFF][sz:18]";
// Takes the place of the player's first title part when that is below 1.
constexpr int kDefaultTitlePart = 10001;
/// Texts wider than their place scroll; a member's location scrolls at 50 pixels a second over 240.
constexpr qz2d::Marquee kScrolling{};
// The speed is counted per frame: 50 pixels a second at 60 frames a second makes about 0.83 a
// frame.
constexpr qz2d::Marquee kMemberLocationScrolling{.speed = 50.0f / 60.0f, .boxWidth = 240};

/// The ranking goes by EX score in the battles that count it.
bool RanksByExScore() {
    return gamedata::IsExScoreMatchMode(GetBattleProgressData()->GetKind());
}

// Every value that goes into or is looked up in a ranking passes through here. A score looked up
// among EX scores would find no match and rank 0.
std::uint32_t RankValue(std::uint32_t score, std::uint32_t exScore) {
    return RanksByExScore() ? exScore : score;
}

// A rank outside 1 to 4 hides the clip, which covers the 0 that GetMatchingRank gives for a value
// it did not find. A valid rank changes the texture and leaves the visibility as it was.
void SetRanking(QZ2D::CLayerBase& layer, const std::string& path, int rank) {
    if (rank < 1 || rank > kRankSlots) {
        layer.SetClipVisible(path, false);
        return;
    }
    layer.SetClipTexture(path, kRankLabels[rank - 1]);
}

// Null for a gauge without a rival symbol. SetupRivalPanel then stops, so what it sets up after
// the gauge is left as the layout has it.
const char* GetRivalGaugeSymbol(gamedata::GaugeType type) {
    if (type == gamedata::GaugeType::Normal)
        return "gauge_effective_rival";
    if (type == gamedata::GaugeType::SkillAnalyzer)
        return "gauge_permissive_rival";
    if (type == gamedata::GaugeType::Excessive || gamedata::IsHexadicRateGauge(type))
        return "gauge_excessive_rival";
    return type == gamedata::GaugeType::ExSkillAnalyzer ? "gauge_god_rival" : nullptr;
}

constexpr char kPlayerNameStyle[] = "[f:11][sz:34]";
constexpr char kPlayerLocationStyle[] = "[sz:16]";
constexpr char kMemberNameStyle[] = "[f:11][sz:28]";
constexpr char kMemberScoreStyle[] = "[f:11][sz:24]";
// Laid out once in the member score style, these serve any score. The level number uses the same
// font and size tags, so they serve it too.
constexpr char kDigits[] = "0123456789";

// The name is escaped so that brackets in it are not read as style tags. An empty name becomes
// GUEST.
std::string PlayerNameText(const PlayerInfo& player) {
    return kPlayerNameStyle + (player.name.empty() ? std::string("GUEST") : platform::EscapeMarkup(player.name));
}

std::string PlayerLocationText(const StageRecord& stage) {
    return kPlayerLocationStyle + scene::FormatMemberLocation(stage.display.location, stage.display.hiscoreRank);
}

// The default replaces the first part alone; the other parts go to BuildTitle as they are.
std::string PlayerTitleText() {
    gamedata::TitleParts parts = GetPlayerTitleParts();
    parts[0] = parts[0] < 1 ? kDefaultTitlePart : parts[0];
    return kTitleStyle + BuildTitle(parts);
}

std::string MemberNameText(const PartnerEntry& partner) {
    return kMemberNameStyle + platform::EscapeMarkup(partner.display.name);
}

std::string MemberLocationText(const PartnerEntry& partner) {
    return scene::FormatMemberLocation(partner.display.location, partner.display.hiscoreRank);
}

// A partner's title is built from its first part only, with zeros for the two others.
std::string MemberTitleText(const PartnerEntry& partner) {
    return kTitleStyle + BuildTitle({static_cast<int>(partner.display.titleParts[0]), 0, 0});
}

// A crash has two marks, chosen by the stage and not by the member. Null means that the caller
// leaves the clear mark's texture untouched.
const char* GetMemberClearMark(const PartnerEntry& member, const StageRecord& stage) {
    switch (member.clearType) {
        case gamedata::ClearType::None: return "mark_no";
        case gamedata::ClearType::Crash: return IsStageSaved(stage) ? "mark_saved" : "mark_crash";
        case gamedata::ClearType::Complete: return "mark_comp";
        case gamedata::ClearType::ExcessiveComplete: return "mark_comp_ex";
        case gamedata::ClearType::UltimateChain: return "mark_uc";
        case gamedata::ClearType::Perfect: return "mark_puc";
        default: return nullptr;
    }
}

}  // namespace

namespace scene {

// Sorts the values from high to low and takes the first match, so the place is one more than the
// number of higher values. With 900 for the player and 950, 950 for two partners the order is 950,
// 950, 900, 0: 950 ranks 1 and 900 ranks 3. Unused slots stay 0 and sort last. A value that
// belongs to nobody gives 0.
int GetMatchingRank(const StageRecord& stage, std::uint32_t value) {
    std::array<std::uint32_t, kRankSlots> values{};
    values[0] = RankValue(stage.score, stage.exScore);
    const auto partners = stage.GetPartners();
    // The second condition keeps the writes inside the array, whose first slot is the player's.
    for (std::size_t i = 0; i < partners.size() && i + 1 < values.size(); ++i)
        values[i + 1] = RankValue(partners[i].score, partners[i].exScore);
    std::ranges::sort(values, std::greater());
    const auto found = std::ranges::find(values, value);
    return found == values.end() ? 0 : static_cast<int>(found - values.begin()) + 1;
}

// The location alone is escaped; the rank mark is appended as it comes.
std::string FormatMemberLocation(std::string_view location, int hiscoreRank) {
    return platform::EscapeMarkup(location) + GetCabinetHiscoreRankMark(hiscoreRank);
}

// The fonts must be those that SetupPlayerData and SetupRivalPanel give to the same texts: one
// shared font for locations and one for titles. If they differ, the work done here does not serve
// the panels.
void LayOutPlayerPanelTexts(const StageRecord& stage) {
    FontSet& main = FontEx::GetStaticFontSet();
    FontSet& locations = GetSharedF12TextFont();
    FontSet& titles = AkaNameFontUtility::GetFont();
    main.LayoutText(PlayerNameText(gamedata::GetPlayerInfo()));
    locations.LayoutText(PlayerLocationText(stage));
    titles.LayoutText(PlayerTitleText());
    main.LayoutText(std::string(kMemberScoreStyle) + kDigits);
    for (const PartnerEntry& partner : stage.GetPartners()) {
        main.LayoutText(MemberNameText(partner));
        // A partner without a member id gets no location text on its panel either.
        if (partner.memberId != gamedata::kNoMemberId)
            locations.LayoutText(MemberLocationText(partner));
        titles.LayoutText(MemberTitleText(partner));
    }
}

void PlayerPanelsView::SetupPlayerData() const {
    const std::string base = "player_usr/player_data_usr";
    if (!layer.GetMovieClip(base))
        return;
    GraphicUtility::SetClipSymbol(&layer, base, kPlayDataPackage, "result_mine");
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    // Binds a slot to a child clip and returns the slot itself, so that the caller can set font,
    // scrolling and text on it. The slots belong to the panel and outlive this view.
    const auto bind = [&](int slot, const char* child, float offsetY) -> CULKazariFontMcOff& {
        texts[slot].SetupOnClip(&layer, base + "/" + child, kResultTextPriority);
        texts[slot].SetOffset(0, offsetY);
        return texts[slot];
    };
    bind(kPlayerName, "player_name_usr", -4).SetText(PlayerNameText(player));
    CULKazariFontMcOff& location = bind(kPlayerLocation, "location_name_usr", 2);
    location.SetFont(GetSharedF12TextFont());
    location.SetMarquee(kScrolling);
    location.SetText(PlayerLocationText(stage));
    CULKazariFontMcOff& title = bind(kPlayerTitle, "appeal_syougou_usr", -4);
    title.SetFont(AkaNameFontUtility::GetFont());
    title.SetMarquee(kScrolling);
    title.SetText(PlayerTitleText());

    // Without partners there is nobody to be ranked against, so the mark is hidden.
    if (stage.partnerCount < 1)
        layer.SetClipVisible(base + "/ranking_usr", false);
    else
        SetRanking(layer, base + "/ranking_usr", GetMatchingRank(stage, RankValue(stage.score, stage.exScore)));
    widgets.SetupPlayerRank(layer, base, stage.display.arenaRank);
}

// Places beyond the partner count are hidden, which also keeps SetupRivalPanel from reading an
// entry that holds no partner.
void PlayerPanelsView::SetupMatchingMembers() const {
    for (int member = 0; member < gamedata::kMaxPartners; ++member) {
        if (member >= stage.partnerCount) {
            layer.SetClipVisible(kMemberPaths[member], false);
            continue;
        }
        SetupRivalPanel(kMemberPaths[member], member);
    }
    // Runs once after the loop, when the panels of the present members have been set up.
    widgets.ApplyCrewIcons(layer);
}

// The member index must be below the stage's partner count; the caller sees to that.
void PlayerPanelsView::SetupRivalPanel(const std::string& base, int member) const {
    if (!layer.GetMovieClip(base))
        return;
    const PartnerEntry& partner = stage.partners[member];
    GraphicUtility::SetClipSymbol(&layer, base, kPlayDataPackage, "result_rival");
    widgets.SetupProfile(layer, base, member, partner);
    // The slot comes from the member and the kind of text: the level of member 2 is 3 + 2 * 5 + 4
    // = 17, the last one before the music title. The return type is a reference, as a copy would
    // leave the bound slot without its text.
    const auto bind = [&](MemberText text, const char* child, std::uint32_t align, float offsetY) -> auto& {
        CULKazariFontMcOff& font = texts[MemberSlot(member, text)];
        font.SetupOnClip(&layer, base + "/" + child, kResultTextPriority);
        font.SetAlign(align);
        font.SetOffset(0, offsetY);
        return font;
    };
    bind(kMemberName, "rival_name_usr", TextAlign::kLeft, -6).SetText(MemberNameText(partner));
    if (partner.memberId != gamedata::kNoMemberId) {
        CULKazariFontMcOff& location = bind(kMemberLocation, "location_name_usr", TextAlign::kLeft, 0);
        location.SetFont(GetSharedF12TextFont());
        location.SetMarquee(kMemberLocationScrolling);
        location.SetText(MemberLocationText(partner));
    }
    CULKazariFontMcOff& title = bind(kMemberTitle, "appeal_syougou_usr", TextAlign::kLeft, -4);
    title.SetFont(AkaNameFontUtility::GetFont());
    title.SetMarquee(kScrolling);
    title.SetText(MemberTitleText(partner));
    SetRanking(layer, base + "/ranking_usr", GetMatchingRank(stage, RankValue(partner.score, partner.exScore)));
    CULKazariFontMcOff& score = bind(kMemberScore, "score_usr", TextAlign::kRight, -4);
    // An EX score is padded to five digits. A score is written as two groups of four: 9876543
    // gives 987 and 6543, shown as 09876543.
    if (RanksByExScore())
        score.SetTextF("%s%05u", kMemberScoreStyle, partner.exScore);
    else
        score.SetTextF("%s%04u[sz:24]%04u", kMemberScoreStyle, partner.score / 10000, partner.score % 10000);

    // The level plate and number are set in any case. The difficulty label needs both a known
    // track and a chart index in range, since it is derived from the two.
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    const int chart = partner.difficulty;
    const bool slot = chart >= 0 && chart < gamedata::kChartCount;
    GraphicUtility::SetClipSymbol(&layer, base + "/level_usr", assets::kLevelPlatePackage, "level_small");
    bind(kMemberLevel, "level_usr/num_usr", TextAlign::kLeft, -2)
        .SetTextF("[f:11][sz:24]%02d", GetShownStageLevel(stage, chart));
    if (music && slot)
        layer.SetClipTexture(base + "/level_usr/level_usr",
                             GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, chart)));

    const char* gauge = GetRivalGaugeSymbol(partner.display.gaugeType);
    if (!gauge)
        return;
    GraphicUtility::SetClipSymbol(&layer, base + "/gauge_rival_usr", kGaugePackage, gauge);
    // The fill is a frame of the clip. The labels give the frames between empty and full, and the
    // percentage takes its share, cut to a whole frame: 60 frames at 72 % make 43.2, so frame 43.
    // A negative result becomes 0.
    if (QZ2D::CMovieClip* clip = layer.GetMovieClip(base + "/gauge_rival_usr")) {
        const int span =
            static_cast<int>(clip->GetLabelFrame("100_per")) - static_cast<int>(clip->GetLabelFrame("0_per"));
        // The normal gauge reads gaugePercent; the other types read effectiveGaugePercent.
        const int percent = partner.display.gaugeType == gamedata::GaugeType::Normal ? partner.gaugePercent
                                                                                     : partner.effectiveGaugePercent;
        clip->SetFrame(static_cast<std::uint32_t>(std::max(0, static_cast<int>(span * percent * 0.01f))), false, false);
    }
    widgets.SetupCrewAndRank(layer, base, member, partner);
    if (const char* mark = GetMemberClearMark(partner, stage))
        layer.SetClipTexture(base + "/cleartype_usr", mark);
}

}  // namespace scene
