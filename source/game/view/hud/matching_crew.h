#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/core/component.h"
#include "game/view/hud/hud_common.h"
#include "platform/state_machine.h"

class CLive2DAsyncCrewComponent;

namespace Game::Hud {

/// The player's crew, large, while the matching view waits: it enters, and leaves when the match is complete.
class IHudMatchingCrew : public IGameComponent {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;
};

/// A crew drawn from its 2D package: its character animation, or the two matching animations, which fade.
class HudMatchingCrewVem final : public IHudMatchingCrew {
public:
    HudMatchingCrewVem(QZ2D::Priority priority, QZ2D::CFileData& package, bool characterMode,
                       std::optional<std::int32_t> extra);

    void Update() override { m_runner.Update(); }
    void Enter() override { m_runner.ChangeState(&HudMatchingCrewVem::StateEnter); }
    void Leave() override { m_runner.ChangeState(&HudMatchingCrewVem::StateLeave); }

    const QZ2D::CLayer& GetLayer() const { return *m_layer; }

private:
    void StateIdle() {}
    void StateEnter();
    void StateLeave();
    void SetAlpha(float alpha);

    QZ2D::CFileData& m_package;
    SharedLayer m_layer;
    bool m_characterMode;
    std::optional<std::int32_t> m_extra;
    StateFuncRunner<HudMatchingCrewVem> m_runner;
    std::uint32_t m_lastFrame = 0;
};

/// A crew with models, through the shared crew component.
class HudMatchingCrewLive2d final : public IHudMatchingCrew {
public:
    explicit HudMatchingCrewLive2d(std::shared_ptr<CLive2DAsyncCrewComponent> crew);
    ~HudMatchingCrewLive2d() override;

    void Update() override;
    void Draw() override;
    void Enter() override;
    void Leave() override;

private:
    std::shared_ptr<CLive2DAsyncCrewComponent> m_crew;
};

/// The variant of the player's own choice.
inline constexpr std::uint32_t kChosenVariant = 0x7FFFFFFF;

/// Null when the crew has no usable package.
std::shared_ptr<IHudMatchingCrew> MakeHudMatchingCrewVem(QZ2D::Priority priority, std::uint32_t crewId,
                                                         std::uint32_t variant, std::optional<std::int32_t> extra);
/// Null when the component refuses the crew.
std::shared_ptr<IHudMatchingCrew> MakeHudMatchingCrewLive2d(QZ2D::Priority priority, std::uint32_t crewId);

/// How opaque a fading figure is, from the milliseconds in its state.
float GetCrewFadeIn(std::uint32_t ms);
float GetCrewFadeOut(std::uint32_t ms);

}  // namespace Game::Hud
