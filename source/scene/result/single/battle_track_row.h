#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/profile/appeal_card_view.h"
#include "ui/profile/kelvance_component.h"

struct MusicInfoEntry;

namespace QZ2D {
class CLayerBase;
}

namespace scene {

/// One finished track of a battle's set: level, difficulty, title, both scores (the lower in silver) and who took it.
/// Paths are inside the row's clip of the panel layer.
class BattleTrackRow {
public:
    struct Play {
        int musicId = 0;
        int chart = 0;
        std::int32_t leftScore = 0;  ///< The own player's; an EX score in a battle decided by EX score.
        std::int32_t rightScore = 0;
        int points = 1;
    };

    BattleTrackRow(QZ2D::CLayerBase* layer, std::string path, const Play& play);
    void Setup(bool exScore);
    void Update();
    void Draw();

    /// The point symbol of a track worth that many points.
    static const char* PointSymbol(int points);
    /// The row's title text: the chart's own name where it has one, else the music's title as the database escaped it.
    static std::string TitleText(const MusicInfoEntry* music, int chart);

private:
    enum Text { kTitle, kLevel, kLeftMax, kRightMax, kTextCount };

    std::unique_ptr<CULKazariFontMcOff> MakeText(std::string_view child, std::uint32_t align, float y) const;
    void ShowScore(std::string_view side, std::int32_t score, bool silver, bool exScore) const;

    QZ2D::CLayerBase* m_layer;
    std::string m_path;
    Play m_play;
    std::array<std::unique_ptr<CULKazariFontMcOff>, kTextCount> m_texts;
};

/// A player of the set: name, crew icon, appeal card with its title plate, and Kelvance.
class BattlePlayerPanel {
public:
    struct Player {
        std::string name;
        int crewId = 0;
        int crewVariant = 0;
        int appealCardId = AppealCardView::kDefaultCard;
        std::uint32_t titleBits = 0;
        int kelvance = 0;
        bool computer = false;
    };

    BattlePlayerPanel(QZ2D::CLayerBase* layer, std::string path, Player player);
    /// On a load thread: reads the crew icon that the player's panel shows, for the `Build` that takes it.
    static void ReadCrewIconAhead(const Player& player);
    /// On a load thread: lays out the player's name in the main screen's font set, for the frame that makes the panel.
    static void LayOutName(const Player& player);
    void Build();
    void Update();
    void Draw();
    CKelvanceComponent& GetKelvance() { return m_kelvance; }

private:
    QZ2D::CLayerBase* m_layer;
    std::string m_path;
    Player m_player;
    std::optional<AppealCardView> m_card;
    std::unique_ptr<CULKazariFontMcOff> m_name;
    qz2d::VemTexturePtr m_crewIcon;
    CKelvanceComponent m_kelvance;
};

}  // namespace scene
