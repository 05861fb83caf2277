/*
 * Builds the widgets on the members' result panels, then updates, draws and releases them. The
 * Setup calls take a layer and a base clip path and keep what they make in `m_members`, indexed by
 * member. Crew textures are only collected in `m_crewIcons` until `ApplyCrewIcons` puts them on a
 * layer, so the crews have to be set up first. `Release` empties it all and is also what the
 * destructor runs.
 */
#include "scene/result/standard/member_widgets.h"

#include "assets/pictures/loose_pictures.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/credit_state.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/record_queries.h"
#include "scene/result/standard/result_packages.h"

namespace {

constexpr QZ2D::Priority kRankPriority = 40;
constexpr char kComputerCrewIcon[] = "psd_crew_cpu";
// The highest `memberId` that is looked up in the matching; in a battle, 5 and above count as not
// joined.
constexpr std::uint32_t kLastPeerSlot = 4;

std::unique_ptr<CArenaRankIconComponent> MakeRankIcon(QZ2D::CLayerBase& layer, const std::string& path, int rank) {
    auto icon = std::make_unique<CArenaRankIconComponent>();
    icon->Create(&layer, path, kRankPriority, true, false);
    icon->SetRank(rank);
    return icon;
}

}  // namespace

namespace scene {

// An empty result stands for a computer, and `SetupCrewAndRank` picks the computer's icon by it.
// Outside the two battle modes the matching is not asked.
std::optional<int> GetMemberCrewId(const PartnerEntry& partner) {
    const gamedata::GameMode mode = CurrentGameMode();
    if (mode == gamedata::GameMode::ArenaBattle || mode == gamedata::GameMode::SingleBattle) {
        // The battle's own matching: the local one for the kinds that are played in the shop.
        const gamedata::BattleMatching matching = GetBattleProgressData()->GetMatchingInfo();
        // The range test has to stay first: it keeps an id above 4 from being used as an index
        // into the matching.
        if (partner.memberId > kLastPeerSlot || !matching[static_cast<int>(partner.memberId)].joined)
            return std::nullopt;
    }
    return GetRecordCrewId(&partner.display);
}

ResultMemberWidgets::ResultMemberWidgets() = default;
ResultMemberWidgets::~ResultMemberWidgets() {
    Release();
}

void ResultMemberWidgets::SetupPlayerRank(QZ2D::CLayerBase& layer, const std::string& base, int rank) {
    // The first call wins: a later one with another rank changes nothing until `Release` has
    // dropped the icon.
    if (!m_playerRank)
        m_playerRank = MakeRankIcon(layer, base + "/arena_rank_usr", rank);
}

void ResultMemberWidgets::SetupProfile(QZ2D::CLayerBase& layer, const std::string& base, int member,
                                       const PartnerEntry& partner) {
    // `member` is used as an index as it is, so it must lie between 0 and `kMaxPartners` - 1.
    Member& widgets = m_members[static_cast<std::size_t>(member)];
    const gamedata::PlayerDisplayData& display = partner.display;
    widgets.kelvance = std::make_unique<CKelvanceComponent>();
    widgets.kelvance->Create(&layer, base + "/kelvance_usr", kResultTextPriority, CKelvanceComponent::Style::Small,
                             static_cast<int>(display.kelvance));
    // Copied per panel before `Create`; changing `skillNamesWhenNeeded` later does not reach
    // panels that are already set up.
    widgets.skill.nameWhenNeeded = skillNamesWhenNeeded;
    widgets.skill.Create(&layer, base + "/skill_usr", false, SkillOf(partner));
    widgets.card.emplace(&layer, base + "/appeal_card_usr", true, false);
    // An id that the card catalogue does not know is not passed on, and the view keeps the id it
    // was made with.
    if (gamedata::GameData<CAppealCardInfoGameData>().FindCard(display.appealCardId))
        widgets.card->appealCardId = display.appealCardId;
    widgets.card->UpdateTitle(partner.creatorItemMask);
}

CSkillPanelComponent::Params ResultMemberWidgets::SkillOf(const PartnerEntry& partner) {
    const gamedata::PlayerDisplayData& display = partner.display;
    // Only the lowest bit of the skill type goes to the panel: 2 gives 0, 3 gives 1.
    return {display.skillLevel, display.skillNameId, display.skillType & 1u, display.skillMedal};
}

void ResultMemberWidgets::SetupCrewAndRank(QZ2D::CLayerBase& layer, const std::string& base, int member,
                                           const PartnerEntry& partner) {
    const std::optional<int> crew = GetMemberCrewId(partner);
    qz2d::VemTexturePtr icon;
    // A crew without data for this costume gets no icon at all, not the computer's.
    if (!crew)
        icon = LoadCrewIconTextureByName(kComputerCrewIcon);
    else if (GetCrewData(*crew, partner.display.crewCostume))
        icon = LoadCrewIconTexture(*crew, partner.display.crewCostume);
    // `ApplyCrewIcons` dereferences each stored icon without a test, so empty ones must be kept
    // out here.
    if (icon)
        m_crewIcons.emplace_back(base + "/crew_usr", std::move(icon));
    Member& widgets = m_members[static_cast<std::size_t>(member)];
    if (!widgets.rank)
        widgets.rank = MakeRankIcon(layer, base + "/arena_rank_usr", partner.display.arenaRank);
}

// The list is left as it is, so the icons can be applied again.
void ResultMemberWidgets::ApplyCrewIcons(QZ2D::CLayerBase& layer) const {
    for (const auto& [path, icon] : m_crewIcons)
        layer.SetTextureOfClips(path, icon->GetBitmapInfo());
}

void ResultMemberWidgets::ReplayRanks() {
    if (m_playerRank)
        m_playerRank->Replay();
    for (Member& member : m_members) {
        if (member.rank)
            member.rank->Replay();
    }
}

// Stops at the first pending panel, so one call draws one name at most.
bool ResultMemberWidgets::DrawPendingSkillName() {
    for (Member& member : m_members) {
        if (member.skill.IsNamePending()) {
            member.skill.DrawPendingName();
            return true;
        }
    }
    return false;
}

void ResultMemberWidgets::Update() {
    if (m_playerRank) {
        m_playerRank->visible = shown;
        m_playerRank->Update();
    }
    for (Member& member : m_members) {
        if (member.kelvance)
            member.kelvance->Update();
        member.skill.Update();
        if (member.card)
            member.card->Update();
        if (member.rank) {
            member.rank->visible = shown;
            member.rank->Update();
        }
    }
}

// The ranks take `shown` over in `Update`, the Kelvance reads it here, so a change reaches the two
// at different calls.
void ResultMemberWidgets::Draw() {
    if (!shown)
        return;
    for (Member& member : m_members) {
        if (member.kelvance)
            member.kelvance->Draw();
    }
}

// Can run more than once, as the destructor may follow an earlier call. With the rank pointers
// empty again, the Setup calls can make new icons.
void ResultMemberWidgets::Release() {
    for (Member& member : m_members) {
        if (member.kelvance)
            member.kelvance->Release();
        member.kelvance.reset();
        member.card.reset();
        member.rank.reset();
    }
    m_playerRank.reset();
    m_crewIcons.clear();
}

}  // namespace scene
