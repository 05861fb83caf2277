#include "gamedata/progress/result_bonus.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/event_bonuses.h"
#include "gamedata/progress/extend_commands.h"
#include "gamedata/progress/mode_facts.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/stage_record.h"
#include "platform/text/characters.h"

namespace {

using enum ResultBonusId;

constexpr int kLargestValue = 9999;
constexpr std::size_t kLongestName = 127;
constexpr std::uint32_t kLastMemberId = 3;
constexpr int kBaseStageBonus = 50;

/// Which bits of a partner's creator items earn which line.
constexpr std::uint32_t kCreatorBits = 0x199c;
constexpr std::uint32_t kStaffBits = 0x60;
constexpr std::uint32_t kChampionBit = 0x200;
constexpr std::uint32_t kFinalistBit = 0x400;

/// What reaching each clear type and each grade for the first time earns.
constexpr int kClearSteps[] = {0, 0, 25, 5, 10, 20};
constexpr int kGradeSteps[] = {0, 0, 0, 0, 15, 5, 5, 5, 5, 5, 10};

struct DramaticRange {
    float lowPercent, atLow, highPercent, atHigh;
};
constexpr DramaticRange kDramaticRanges[] = {{0, 50, 5, 25}, {5, 25, 10, 12}, {10, 12, 30, 0}};

/// Amounts come from the service, so any float may get here.
std::int64_t Truncated(float value) {
    return value > 0 ? static_cast<std::int64_t>(std::min(value, 1e12f)) : 0;
}

std::int64_t RoundedUp(float value) {
    return Truncated(std::ceil(value));
}

int SumOfSteps(std::span<const int> steps, auto previous, auto current) {
    const auto after = [&](auto mark) { return std::clamp<int>(static_cast<int>(mark), 0, std::ssize(steps) - 1) + 1; };
    return std::accumulate(steps.begin() + std::min(after(previous), after(current)), steps.begin() + after(current),
                           0);
}

ResultBonusId Counted(ResultBonusId forOne, int count) {
    return static_cast<ResultBonusId>(static_cast<int>(forOne) + count - 1);
}

std::string NameWithCount(ResultBonusId id, int count) {
    return GetResultBonusName(id) + (" x " + std::to_string(count));
}

class Breakdown {
public:
    Breakdown(const StageRecord& stage, gamedata::ClearType previousClear, gamedata::ScoreGrade previousGrade)
        : m_stage(stage), m_previousClear(previousClear), m_previousGrade(previousGrade) {
        for (const PartnerEntry& partner : stage.GetPartners()) {
            if (partner.memberId <= kLastMemberId)
                m_partners.push_back(&partner);
        }
    }

    ResultBonusList Build() {
        const gamedata::GameMode mode = CurrentGameMode();
        if (mode == gamedata::GameMode::MegamixBattle) {
            Add(MegamixBattle, 400);
            AddSpecialMusics(gamedata::GetBattleFacts().megamixMusicIds);
        } else if (mode == gamedata::GameMode::SingleBattle || mode == gamedata::GameMode::ArenaBattle) {
            if (const gamedata::BattleFacts battle = gamedata::GetBattleFacts(); !battle.hasStageLeft)
                AddBattleEnd(mode, battle.lastStagePlayerCount);
            AddSpecialMusics({m_stage.musicId});
            AddShining();
        } else if (m_stage.generatedTrack) {
            if (mode == gamedata::GameMode::ZudorizidiRuzurazo)
                Add(ParadiseStart, 400);
        } else if (gamedata::GetOperationMode() != gamedata::OperationMode::Tournament) {
            AddPlainStage();
        }
        return std::move(m_list);
    }

private:
    void Add(ResultBonusId id, std::int64_t value, std::string_view name = {}) {
        m_list.AddResultBonus(id, value, name);
    }

    int CountPartners(auto test) const {
        return static_cast<int>(std::ranges::count_if(m_partners, [&](const PartnerEntry* p) { return test(*p); }));
    }

    int CountHolders(std::uint32_t bits) const {
        return CountPartners([bits](const PartnerEntry& p) { return (p.creatorItemMask & bits) != 0; });
    }

    /// As the player sees it; 0 for no chart.
    int LevelOf(int chart) const {
        const MusicInfoEntry* music = FindMusic(m_stage.musicId);
        const int level = music ? gamedata::GetChartLevel(*music, chart) : gamedata::kNoLevel;
        return gamedata::IsChartLevel(level) ? level + 1 : 0;
    }

    /// In premium time a track earns only the share of it that was played.
    std::int64_t ScaledByTime(std::int64_t value) const {
        const bool timed = CurrentGameMode() == gamedata::GameMode::PremiumTime;
        return timed ? Truncated(static_cast<float>(value) * m_stage.premiumProgress) : value;
    }

    std::int64_t ValueOf(const gamedata::EventBonus& bonus) const {
        if (bonus.kind == gamedata::EventBonus::Kind::ShareOfStageBonus)
            return RoundedUp(static_cast<float>(m_stageBonus * bonus.amount) * 0.0001f);
        return bonus.kind == gamedata::EventBonus::Kind::Fixed ? bonus.amount : 0;
    }

    void AddBattleEnd(gamedata::GameMode mode, int players) {
        if (mode == gamedata::GameMode::SingleBattle)
            Add(SingleBattle, 300);
        else
            Add(ArenaBattle, players == 3 || players == 4 ? 100 * players : 200);
    }

    void AddPlainStage() {
        const float points = CalcStageBonusPoints(LevelOf(m_stage.difficulty), m_stage.grade, m_stage.gauge);
        m_stageBonus = std::min<std::int64_t>(ScaledByTime(RoundedUp(points) + kBaseStageBonus), kLargestValue);
        Add(Stage, m_stageBonus);
        if (gamedata::GetPlayerInfo().paidWithVorlix)
            Add(Vorlix, m_stageBonus / 10);
        if (gamedata::IsSurgingRateGauge(m_stage.display.gaugeType))
            Add(BlasterStage,
                Truncated(CalcBlasterStageRate(m_stage.progress, m_stage.effectiveGauge, m_stage.score) * 200));
        AddCreatorsAndStaff();
        AddSpecialMusics({m_stage.musicId});
        if (CurrentGameMode() != gamedata::GameMode::PremiumTime)
            AddAppealCards();
        AddShining();

        const auto chainBase = static_cast<float>(LevelOf(m_stage.difficulty) * 5);
        if (m_stage.clearType == gamedata::ClearType::UltimateChain)
            Add(UltimateChain, RoundedUp(chainBase * 0.33333334f));
        if (m_stage.clearType == gamedata::ClearType::Perfect)
            Add(Perfect, RoundedUp(chainBase * 0.5f));
        if (m_stage.clearType >= gamedata::ClearType::Complete)
            AddDramaticGauge();
        AddMatching();
    }

    void AddCreatorsAndStaff() {
        const gamedata::ExtendValues& tuning = gamedata::GetExtendValues();
        const int creators = CountHolders(kCreatorBits);
        Add(Counted(CreatorMatching1, creators), std::int64_t{tuning.creatorValue} * creators);
        const int staff = CountHolders(kStaffBits);
        for (const std::int64_t value : {tuning.staffValueA, tuning.staffValueB})
            Add(StaffMatching, value * staff, NameWithCount(StaffMatching, staff));
    }

    void AddSpecialMusics(const std::vector<int>& musicIds) {
        std::map<std::string, std::int64_t> sums;
        for (const int musicId : std::set(musicIds.begin(), musicIds.end())) {
            for (const gamedata::EventBonus& bonus : gamedata::GetSpecialMusicBonusEntries(musicId))
                sums[bonus.name] += ValueOf(bonus);
        }
        for (const auto& [name, sum] : sums)
            Add(SpecialMusic, ScaledByTime(sum), name);
    }

    void AddAppealCards() {
        constexpr int kDefaultShare = 50;
        std::int64_t hundredths = 0;
        std::string name;
        const auto addCard = [&](int cardId, bool own) {
            for (const gamedata::EventBonus& bonus : gamedata::GetAppealCardBonusEntries(cardId)) {
                const int share = bonus.share == 0 ? kDefaultShare : std::clamp(bonus.share, 0, kLargestValue * 100);
                hundredths += (own ? 100 : share) * ValueOf(bonus);
                name = name.empty() ? bonus.name : name;
            }
        };
        addCard(m_stage.display.appealCardId, true);
        for (const PartnerEntry* partner : m_partners)
            addCard(partner->display.appealCardId, false);
        Add(AppealCard, hundredths / 100, name);
    }

    void AddShining() {
        const gamedata::GaugeType gauge = m_stage.display.gaugeType;
        if (gauge == gamedata::GaugeType::Normal || gauge == gamedata::GaugeType::Excessive ||
            m_stage.clearType >= gamedata::ClearType::UltimateChain)
            Add(ShiningComplete, SumOfSteps(kClearSteps, m_previousClear, m_stage.clearType));
        Add(ShiningGrade, SumOfSteps(kGradeSteps, m_previousGrade, m_stage.grade));
    }

    int DramaticValue() const {
        if (m_stage.display.gaugeType == gamedata::GaugeType::Normal)
            return Truncated(m_stage.gauge * 100) == gamedata::kClearGaugePercent ? 10 : 0;
        const float gauge = m_stage.effectiveGauge;
        for (const auto& [low, atLow, high, atHigh] : kDramaticRanges) {
            if (low * 0.01f <= gauge && gauge < high * 0.01f) {
                const float along = std::clamp((gauge * 100 - low) / (high - low), 0.0f, 1.0f);
                return static_cast<int>(atLow) + static_cast<int>((atHigh - atLow) * along);
            }
        }
        return 0;
    }

    void AddDramaticGauge() {
        if (const int value = DramaticValue(); value != 0) {
            Add(DramaticGauge, value);
            gamedata::AddPlayerParam(gamedata::Param::DramaticClears);
        }
    }

    void AddMatching() {
        float points = 0;
        std::int64_t blasterPoints = 0;
        for (const PartnerEntry* p : m_partners) {
            if (gamedata::IsChartSlot(p->difficulty))
                points += CalcStageBonusPoints(LevelOf(p->difficulty), p->grade, p->gaugePercent * 0.01f);
            if (gamedata::IsSurgingRateGauge(p->display.gaugeType))
                blasterPoints +=
                    Truncated(CalcBlasterStageRate(p->progress, p->effectiveGaugePercent * 0.01f, p->score) * 30);
        }
        Add(OnlineMatching, RoundedUp(points * 0.5f));
        if (const int local = CountPartners([](const PartnerEntry& p) { return p.local; }); local > 0)
            Add(LocalMatching, 5 + 5 * local);
        const int premium =
            CountPartners([](const PartnerEntry& p) { return p.display.gameMode == gamedata::GameMode::Blaster; });
        Add(Counted(PremiumBlasterMatching1, premium), 50 * premium);
        const int blasters =
            CountPartners([](const PartnerEntry& p) { return gamedata::IsSurgingRateGauge(p.display.gaugeType); });
        Add(Counted(BlasterMatching1, blasters), blasterPoints);

        const gamedata::ExtendValues& tuning = gamedata::GetExtendValues();
        const int champions = CountHolders(kChampionBit);
        const int finalists = CountHolders(kFinalistBit);
        Add(ChampionMatching, std::int64_t{tuning.championValue} * champions,
            NameWithCount(ChampionMatching, champions));
        Add(FinalistMatching, std::int64_t{tuning.finalistValue} * finalists,
            NameWithCount(FinalistMatching, finalists));

        const int saved = gamedata::CountSavedPartners(m_stage);
        Add(Counted(Saved1, saved), 15 * saved);
        gamedata::AddPlayerParam(gamedata::Param::SavedPlayers, saved);
    }

    const StageRecord& m_stage;
    gamedata::ClearType m_previousClear;
    gamedata::ScoreGrade m_previousGrade;
    std::vector<const PartnerEntry*> m_partners;
    std::int64_t m_stageBonus = 0;
    ResultBonusList m_list;
};

}  // namespace

void ResultBonusList::AddResultBonus(ResultBonusId id, std::int64_t value, std::string_view name) {
    if (id > SingleBattle || value <= 0 || lines.size() >= kMostLines)
        return;
    lines.push_back({id, static_cast<int>(std::min<std::int64_t>(value, kLargestValue)),
                     std::string(name.empty() ? GetResultBonusName(id) : platform::CutToBytes(name, kLongestName))});
    total += lines.back().value;
}

ResultBonusList BuildResultBonusBreakdown(const StageRecord& stage, gamedata::ClearType previousClear,
                                          gamedata::ScoreGrade previousGrade) {
    return Breakdown(stage, previousClear, previousGrade).Build();
}

namespace gamedata {

int CountSavedPartners(const StageRecord& stage) {
    const auto isSaved = [](const PartnerEntry& p) {
        return p.memberId <= kLastMemberId && p.clearType < ClearType::Complete &&
               p.display.gaugeType == GaugeType::Normal && !p.excluded;
    };
    return stage.clearType >= ClearType::Complete
               ? static_cast<int>(std::ranges::count_if(stage.GetPartners(), isSaved))
               : 0;
}

}  // namespace gamedata

float CalcStageBonusPoints(int level, gamedata::ScoreGrade grade, float gauge) {
    const float a = static_cast<float>(std::clamp(level, 1, 20) - 1) * 0.071428575f;
    const float b = static_cast<float>(std::clamp(static_cast<int>(grade), 1, 11) - 1) * 0.11111111f;
    const float rate = std::clamp(gauge, 0.0f, 1.0f);
    const float q = rate * rate;
    const float share = 0.3375f * (1 + q) * b * std::sqrt(a * b) + 0.1125f * (1 + q) * b * std::sqrt(b) +
                        0.0375f * (1 + q) * std::sqrt(a) + 0.0125f * q + 0.0125f;
    return std::clamp(share, 0.0f, 1.2f) * 30;
}

float CalcBlasterStageRate(float progress, float gauge, std::uint32_t score) {
    if (progress < 1)
        return 0.5f + 0.2f * std::max(progress, 0.0f);
    const float quality = std::clamp((static_cast<float>(score) - 9'000'000) / 1'000'000, 0.0f, 1.0f);
    return std::min(0.7f + 0.3f * (0.3f + 0.7f * quality) * (1 + std::clamp(gauge, 0.0f, 1.0f)) / 2, 1.0f);
}
