#pragma once

#include <memory>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "ui/adventure/adventure_character.h"

// The adventure's missions beside the music list: the current map's, or the daily ones, with the character. The
// player opens and closes it, and it remembers whether it was open. Main thread only.

namespace PawletAdventure {

class PawAdvMissionForMusicSelect {
public:
    enum class State { In = 0, InEnd = 1, Out = 2, OutEnd = 3 };
    static constexpr int kRows = 5;

    /// Closed and disabled; the music select package must be loaded.
    explicit PawAdvMissionForMusicSelect(QZ2D::Priority priority);
    ~PawAdvMissionForMusicSelect();

    /// Whether the current map has a mission left to show.
    static bool IsWanted();
    /// Loads its character's packages, which it would otherwise load as it is made; from any thread.
    static void LoadPackages();
    void SetMissions(int mapId);
    void Update();
    void Draw();
    void SetEnabled(bool on, bool withSound);
    bool IsEnabled() const { return m_enabled; }
    void SetState(State state, bool play, bool withSound);
    bool IsInTransition() const;
    bool IsBetween(State a, State b) const;
    bool IsOpen() const { return IsBetween(State::InEnd, State::Out); }
    double GetProgress(State a, State b) const;
    /// Opens it when closed and closes it when open, unless it is moving.
    void Toggle();
    const std::vector<std::unique_ptr<CULKazariFontMcOff>>& GetRowTexts() const { return m_rowTexts; }

private:
    QZ2D::CMovieClip* GetInfo() const;

    QZ2D::LayerPtr m_layer;
    std::vector<std::unique_ptr<CULKazariFontMcOff>> m_rowTexts;
    std::unique_ptr<PawletAdventureCharacter> m_character;
    QZ2D::Priority m_priority;
    bool m_enabled = false;
};

}  // namespace PawletAdventure
