#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gamedata/music/music_ids.h"
#include "platform/graphics/texture_file.h"
#include "platform/stop_watch.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/component/menu_component.h"

class EffectVisualizer;
struct MusicInfoEntry;
namespace QZSoundLib2017 {
class Voice;
}

namespace ui {

/// Loads what a stage needs, on other threads. Its destructor waits for the work.
class IStageJob {
public:
    struct Request {
        int musicId = 0;
        int chart = 0;
        bool isEventStage = false;
    };

    virtual ~IStageJob() = default;
    virtual bool IsFinished() const = 0;
};

}  // namespace ui

/// Shows the coming stage while its resources load. A scene fills it and goes on when it IsReady; the game world
/// releases it. The scene-cross process updates and draws it.
class CStageLoading final : public CLayeredComponent {
public:
    enum class State { Empty = 0, LaidOut = 1, Intro = 2, Ready = 3 };
    /// Gives a job that is running.
    using JobStarter = std::function<std::shared_ptr<ui::IStageJob>(const ui::IStageJob::Request&)>;

    struct Stage {
        int musicId = gamedata::kNoMusic;
        int chart = 0;
        int eventEntry = 0;    ///< Of the Zuda Rozud; 0 for none.
        int barrierCount = 0;  ///< 1 to 5 on an event stage.
        bool megamix = false;  ///< Keeps the music a secret.

        /// A megamix battle's stage: the mix made from the decks, on its hardest chart, kept a secret.
        static constexpr Stage Megamix() {
            return {.musicId = gamedata::kGeneratedMusicId, .chart = gamedata::kChartMaximum, .megamix = true};
        }
    };

    CStageLoading();
    ~CStageLoading() override;

    /// False, and it will never be ready, for a music that the database lacks.
    [[nodiscard]] bool SetStage(const Stage& stage);
    void Hide();
    /// The stage job stays.
    void Release() override;
    /// Releases it, and waits for the stage job and drops it.
    void Reset() override;
    void Update() override;
    void Draw() override;
    void SetPriority(QZ2D::Priority priority) override;

    State GetState() const { return m_state; }
    bool IsReady() const { return m_state == State::Ready; }

    void SetJobStarter(JobStarter starter) { m_startJob = std::move(starter); }
    /// Starts loading a stage's resources without showing it, when no stage job is under way.
    void PreloadStage(int musicId, int chart, bool isEventStage);
    /// Starts reading the megamix battle's jacket on the background worker, so that the frame that sets the next
    /// megamix stage decodes none. Releasing and resetting keep it.
    void ReadMegamixJacketAhead();
    /// Starts reading the jacket that setting this stage shows on the background worker, for the frame that sets it.
    static void ReadJacketAhead(const Stage& stage);
    /// Null when none was started. The next stage starts one only after this.
    std::shared_ptr<ui::IStageJob> TakeStageJob() { return std::move(m_stageJob); }
    /// True without a job.
    bool IsStageJobFinished() const { return !m_stageJob || m_stageJob->IsFinished(); }

    enum Text { kTitle, kArtist, kEffector, kIllustrator, kBpm, kMixName, kTextCount };
    const std::string& GetText(Text text) const { return m_texts[text].GetText(); }

private:
    class OpponentPanel;

    void Load();
    void ShowBattle(const MusicInfoEntry& music);
    void ShowTrackAndLevel(const MusicInfoEntry& music);
    void ShowTexts(const MusicInfoEntry& music);
    void ShowJacket();
    void StartSpecialEffect();
    void UpdateIntro();

    State m_state = State::Empty;
    Stage m_stage;
    bool m_eventLayout = false;
    std::array<CULKazariFont, kTextCount> m_texts;
    CULTexture m_trackLabel;
    qz2d::VemTexturePtr m_jacket;
    platform::TextureReadAhead m_megamixJacketAhead;
    std::unique_ptr<OpponentPanel> m_opponent;
    std::unique_ptr<EffectVisualizer> m_radar;

    std::shared_ptr<QZ2D::CLayerBase> m_specialLayer;
    int m_specialPriorityOffset = 0;
    std::vector<std::shared_ptr<QZSoundLib2017::Voice>> m_specialSounds;
    StopWatch m_specialClock;

    JobStarter m_startJob;
    std::shared_ptr<ui::IStageJob> m_stageJob;
};

namespace ui {

CStageLoading& GetStageLoading();

}  // namespace ui

/// The package of a Zuda Rozud entry's loading screen.
std::optional<int> GetEventLoadingPackage(int eventEntry);
