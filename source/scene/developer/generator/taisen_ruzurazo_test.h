#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/mix/generate_param.h"
#include "generator/battle/battle_conductor.h"
#include "generator/waveinfo/wave_info.h"
#include "platform/state_machine.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "Vizavu Varadozo": a battle conductor over sixteen random musics that regenerates its playing track for each card
/// thrown with BT-A..BT-D.
class TaisenRuzurazoTest final : public ITest {
public:
    using BattleCard = ZudorizidiRuzurazo::Battle::Card;

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

    /// The wave-info musics below 90000 at grade 2, shuffled and cut to 16, from the table that every reader shares.
    static GenerateParam BuildGenerateParam();
    /// The same from the given table.
    static GenerateParam BuildGenerateParam(const ZudorizidiRuzurazo::WaveInfoTable& table);
    /// An intro card, up to 16 normal cards and up to 4 ending cards, each kind shuffled on its own.
    static std::vector<BattleCard> BuildCardDeck(const ZudorizidiRuzurazo::Battle::Conductor& conductor);
    static std::string MenuLine(const std::string& text) { return text + "[/c]"; }
    /// The name of the last phrase of its chain.
    static std::string CardName(const BattleCard& card);

private:
    void StateFuncLoading();
    void StateFuncMain();
    void StateFuncPlaying();
    void DrawCards();
    void DrawJacket(const BattleCard& card, int x, int y, float alpha, int priority);

    std::shared_ptr<ZudorizidiRuzurazo::Battle::Conductor> m_conductor;
    std::vector<BattleCard> m_deck;
    StateFuncRunner<TaisenRuzurazoTest> m_runner;
    BattleCard m_thrownCard;
    bool m_thrown = false;
    float m_throwAnimation = 0;
    std::int32_t m_thrownIndex = 0;
};

}  // namespace DustmereTest
