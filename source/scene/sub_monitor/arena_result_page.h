#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/battle/arena_progress.h"
#include "qz2d/text/kazari_font.h"
#include "scene/sub_monitor/layer_component.h"

/// The touch screen beside an arena battle's results: a panel for each track of the set so far, with its jacket,
/// title, level and chooser and a row for each player, and one for the track to come. Rebuilt each time it shows.
class CSubMonitorProcess::CSubMonitorArenaResultPage final : public CLayerComponent {
public:
    static constexpr int kTracks = 4;
    static constexpr int kPlayers = 4;

    /// A player's row of a track.
    class CPlayerPanel {
    public:
        CPlayerPanel(QZ2D::CLayerBase& layer, std::string basePath, const StageResult& result, int placement,
                     int gaugeMaximum, bool ex);
        void Update();
        void Draw();

    private:
        QZ2D::CLayerBase& m_layer;
        std::string m_basePath;
        StageResult m_result;
        int m_gaugeMaximum;
        bool m_ex;
        std::unique_ptr<CULKazariFontMcOff> m_name;
        std::unique_ptr<CULKazariFontMcOff> m_score;
        std::unique_ptr<CULKazariFontMcOff> m_exScore;
    };

    /// One track's panel; without results it is the track to come.
    class CTrackPanel {
    public:
        CTrackPanel(QZ2D::CLayerBase& layer, std::string panelPath, MusicPick stage, int chooser,
                    std::vector<StageResult> results, int trackIndex, int stageCount, bool ex);
        void Update();
        void Draw();

    private:
        QZ2D::CLayerBase& m_layer;
        std::string m_panelPath;
        std::unique_ptr<CULKazariFontMcOff> m_title;
        std::unique_ptr<CULKazariFontMcOff> m_level;
        std::unique_ptr<CULKazariFontMcOff> m_chooser;
        std::array<std::unique_ptr<CPlayerPanel>, kPlayers> m_players;
    };

    CSubMonitorArenaResultPage();
    ~CSubMonitorArenaResultPage() override;

    /// The texts that the page draws in the sub screen's font set when it next plays in, from the battle as it stands.
    static void CollectTexts(std::vector<std::string>& texts);

    void Update() override;
    void Draw() override;
    void PlayIn() override;
    void PlayOut() override;

private:
    /// What a track's panel shows: its stage, its chooser and its results, highest first.
    struct Track {
        MusicPick pick;
        int chooser = 0;
        std::vector<StageResult> results;
    };

    /// The panels that the page shows, in their order.
    static std::vector<Track> ListTracks(const ArenaProgress& arena);
    void Rebuild();

    std::vector<std::unique_ptr<CTrackPanel>> m_tracks;
};

/// Highest first by score, or by EX score; equal ones keep their order.
std::vector<StageResult> SortStageResults(std::vector<StageResult> results, bool ex);

namespace scene {

/// Each row's place from 0: one that ties the row above takes its place.
std::vector<int> GetStagePlacements(const std::vector<StageResult>& sorted, bool ex);
/// How far a row's gauge is filled, 0 to 1: the score above 8,500,000 of the last 1,500,000, or the EX score of the
/// track's best.
float GetArenaGaugeFill(const StageResult& result, int gaugeMaximum, bool ex);

}  // namespace scene
