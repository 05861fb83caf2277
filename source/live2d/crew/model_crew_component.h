/*
 * Holds a crew's models and passes what the screen asks for on to each of them. The short
 * overrides only choose a motion key or a screen spot and leave the work to Play,
 * PlayResultWithLoop or SetPosition. Scene, visibility and suspension are remembered here too, and
 * Release leaves them as they are while it drops the models.
 */
#pragma once

#include <span>

#include "live2d/crew/crew_component_base.h"
#include "live2d/crew/model_table.h"
#include "live2d/crew/scripted_model.h"

/// A crew's one or two models, each steered alike. The model manager draws them. Loading reads files, so screens
/// use CLive2DAsyncCrewComponent.
class CLive2DCrewComponent final : public CCrewComponentBase {
public:
    bool SetCrew(std::uint32_t crewId, std::uint32_t sceneId) override;
    /// The part of SetCrew that any thread may do, on a display that is still its own.
    void LoadModels(std::span<const int> modelNumbers, std::uint32_t sceneId);
    bool Create(int priority, int x, int y) override;
    // Destroying the scripts hands their models back to the manager, so no separate call to it is
    // needed.
    void Release() override { m_models.clear(); }
    void Update() override;

    void SetScene(std::uint32_t sceneId) override { m_sceneId = sceneId; }
    void SetVisible(bool visible) override;
    void SetPosition(int x, int y) override;
    // The layout's offset is added to this spot: a layout x of 30 puts the model at 450.
    void SetPositionForMyRoom() override { SetPosition(420, 1400); }
    void SetPositionForModeSelect() override;
    void SetPositionForResult() override { SetPosition(500, 1300); }
    void SlideTo(int offsetX, float rate) override;
    void SetScaleXY(float x, float y) override;
    void SetPriority(int priority) override;
    void SetEyeBlink(bool enabled) override;
    /// A suspended model is neither animated nor drawn.
    void SetSuspended(bool suspended);
    // Leaves the motions running, so one that is playing may move the parameters again at the next
    // Update.
    void ResetPose();

    void PlayIn() override { Play(CrewMotionKey::In); }
    void PlayIdle() override { Play(CrewMotionKey::Idle); }
    void PlayOk() override { Play(CrewMotionKey::Ok); }
    void PlayOut() override { Play(CrewMotionKey::Out); }
    void PlayGood() override { Play(CrewMotionKey::Good); }
    void PlayBad() override { Play(CrewMotionKey::Bad); }
    void PlayVeryGood() override { Play(CrewMotionKey::VeryGood); }
    void PlayGoodLoop() override { PlayResultWithLoop(CrewMotionKey::Good); }
    void PlayBadLoop() override { PlayResultWithLoop(CrewMotionKey::Bad); }
    void PlayVeryGoodLoop() override { PlayResultWithLoop(CrewMotionKey::VeryGood); }
    void PlayMotions(const std::vector<std::string>& groups, bool loop) override;
    void SetOutsideParameter(std::string_view name, float value, float weight) override;

    bool IsAtRest() const override;
    std::string GetMotionText() const override;

private:
    struct ModelEntry {
        // Not owned: it points into the model table, which has to outlive the entry.
        const Live2dModelRow* row;
        std::unique_ptr<CCubismModel> script;

        // Needs a loaded script; LoadModels loads each one right after adding its entry.
        LAppModel& Model() const { return script->GetModel(); }
        CrewMotionSet GetMotionSet(CrewMotionKey key) const;
    };

    static CrewMotionSet BuildResultMotionSet(const ModelEntry& entry, CrewMotionKey key);
    void Play(CrewMotionKey key);
    void PlayResultWithLoop(CrewMotionKey key);

    std::vector<ModelEntry> m_models;
    std::uint32_t m_sceneId = 0;
    // The owner's last wish, kept apart from the models' own flags because PlayResultWithLoop may
    // hide single models.
    bool m_visible = true;
    bool m_suspended = false;
};
