/*
 * Creates computer players for charts and moves those still alive to the timer's current time on
 * each Update. The list holds weak references, so it keeps no player alive, and clearing it only
 * ends the updates. Players are planned from one shared random engine, which makes the order of
 * creation part of the result for a given seed.
 */
#include "game/core/playback/bot_updater.h"

#include <utility>
#include <vector>

#include "game/core/playback/bot_player.h"
#include "game/core/time/game_timer.h"
#include "platform/math/random.h"

namespace Game {
namespace {

class GameFumenBotUpdater final : public IGameFumenBotUpdater {
public:
    GameFumenBotUpdater(std::uint32_t seed, std::shared_ptr<const IGameTimer> gameTimer,
                        std::shared_ptr<const IFumenData> defaultChart)
        : m_random(seed), m_gameTimer(std::move(gameTimer)), m_defaultChart(std::move(defaultChart)) {}

    void Update() override {
        for (const auto& entry : m_players) {
            // A player that its owner has let go fails to lock and is passed over; its entry stays
            // until ClearPlayers. Without a timer the time handed on is 0.
            if (const auto player = entry.lock())
                player->Update(m_gameTimer ? m_gameTimer->GetTime() : 0.0f);
        }
    }

    std::shared_ptr<IGameFumenPlayResult> CreatePlayer(std::shared_ptr<const IFumenData> chart,
                                                       std::int32_t targetScore, float sCriticalShare,
                                                       float buildStart) override {
        // If the default chart is empty too, the player gets null and counts as finished.
        auto player = std::make_shared<GameFumenBotPlayer>(m_random, chart ? chart.get() : m_defaultChart.get(),
                                                           targetScore, sCriticalShare, buildStart);
        m_players.push_back(player);
        return player;
    }

    void ClearPlayers() override { m_players.clear(); }

private:
    platform::RandomEngine m_random;
    std::shared_ptr<const IGameTimer> m_gameTimer;
    std::shared_ptr<const IFumenData> m_defaultChart;
    std::vector<std::weak_ptr<GameFumenBotPlayer>> m_players;
};

}  // namespace

std::shared_ptr<IGameFumenBotUpdater> MakeGameFumenBotUpdater(std::uint32_t seed,
                                                              std::shared_ptr<const IGameTimer> gameTimer,
                                                              std::shared_ptr<const IFumenData> defaultChart) {
    return std::make_shared<GameFumenBotUpdater>(seed, std::move(gameTimer), std::move(defaultChart));
}

}  // namespace Game
