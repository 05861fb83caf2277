#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/pjo_base_scene.h"
#include "framework/sub_monitor.h"
#include "platform/state_machine.h"
#include "qz2d/layers/held_layers.h"

class FontSet;

namespace Game {

class GraphicsJob;
class IGameWorld;

enum class GameSceneMode : std::uint32_t { Main = 0, Megamix = 1, DemoPlay = 2, DemoTutorial = 3, Tutorial = 4 };

/// The scene in which a chart is played. It runs the world of its mode, and closes the shutter when that is over.
/// The main play takes a GameMusicData as its parameter. A demo returns SceneId::None when a game is to start, and a
/// main play whose chart cannot be played returns SceneId::MusicSelect, having spent nothing.
class AlternativeGameScene final : public CPJOBaseScene {
public:
    explicit AlternativeGameScene(GameSceneMode mode) : m_mode(mode) {}

    /// Null while it loads.
    const IGameWorld* GetWorld() const { return m_running ? m_world.get() : nullptr; }

private:
    enum class DemoExit { None, Title, Game };

    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    /// What of the world may be made a frame early, held until the scene has loaded.
    void OnLoadEnded() override;
    bool IsHeldBeforeLoaded() const override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnDraw() override;
    void OnDetach() override;
    void OnSceneDetach(bool releaseLayers) override;

    bool IsDemo() const { return m_mode == GameSceneMode::DemoPlay || m_mode == GameSceneMode::DemoTutorial; }
    void BuildWorld(const framework::SceneValue& param);
    static DemoExit ReadDemoExit();

    void StateStart();
    void StateWaitWorld();
    void StateFinish();
    framework::SceneValue MakeReturnValue() const;

    GameSceneMode m_mode;
    StateFuncRunner<AlternativeGameScene> m_runner;
    std::shared_ptr<IGameWorld> m_world;
    std::shared_ptr<GraphicsJob> m_resources;
    DemoExit m_demoExit = DemoExit::None;
    QZ2D::CHeldLayers m_held;
    /// The skill panels' font, held while the play lasts; the load makes the room of its first layouts.
    std::shared_ptr<FontSet> m_panelFont;
    /// The world's, laid out in it while the scene loads.
    std::vector<std::string> m_panelNames;
    /// The sub screen's page that the play shows, whose glyphs the load rasterises; null without the sub monitor.
    framework::ISubMonitorSettingPage* m_subSettingPage = nullptr;
    bool m_running = false;
    bool m_generatedTrack = false;
    /// Whether the world stops the waiting loop of the stage's loading, as every world does but the megamix battle's.
    bool m_worldEndsWaitingLoop = true;
};

/// For the loading screen, which starts a stage's graphics while it is shown.
void InstallStageJobStarter();

}  // namespace Game
