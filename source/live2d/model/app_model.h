#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/puppet/effects.h"
#include "host/puppet/motion.h"
#include "host/puppet/renderer.h"
#include "host/puppet/setting.h"
#include "live2d/model/lip_sync_wave.h"

namespace live2d {

enum MotionPriority : int {
    kIdlePriority = 1,
    kNormalPriority = 2,
    kForcePriority = puppet::MotionManager::kForcePriority,
};

}  // namespace live2d

/// One character model, placed on the main screen. Any thread may load it; the rest is for the main thread.
/// Without its setting or model file it is inert: it updates and draws nothing.
class LAppModel {
public:
    static constexpr int kNoMotion = -1;

    struct OutsideParameterValue {
        float value = 0;
        float weight = 0;
    };
    /// What the owner sets freely.
    struct Controls {
        bool visible = true;
        bool suspended = false;  ///< Neither updated nor drawn.
        bool eyeBlinkEnabled = true;
        int screenX = 0;  ///< Of the model's origin, in pixels.
        int screenY = 0;
        float scaleX = 1;
        float scaleY = 1;
        float opacity = 1;  ///< Below 1 the model cannot be hit.
        puppet::Renderer::Options renderer;
        std::map<std::string, OutsideParameterValue> outsideParameters;
    };

    LAppModel() = default;
    LAppModel(const LAppModel&) = delete;
    LAppModel& operator=(const LAppModel&) = delete;
    ~LAppModel();

    void LoadModelSetting(const std::string& homeDir, const std::string& fileName, bool removeChestSway);
    /// While the screens are drawn, makes what the first draw with `controls.renderer` needs. Any thread, before the
    /// model is drawn.
    void PrepareDraw();

    /// A handle, or kNoMotion when the priority is refused or the motion cannot be had.
    int StartMotion(const std::string& group, int index, int priority);
    int StartRandomMotion(const std::string& group, int priority);
    void StopAllMotions() { m_motionManager.StopAll(); }
    bool SetExpression(const std::string& name);
    /// Where the character looks, from -1 to 1.
    void SetDragging(float x, float y);
    /// Slides the whole model by `weight` of the remaining distance each frame.
    void SetParamAllX(int offset, float weight);
    /// Back to the parameters that it was loaded with.
    void ResetParameters();

    void Update(float seconds);
    void Draw(gfx::Device& device, const puppet::ShaderCache& shaders, const puppet::Matrix& projection);
    /// The point is in the model's units.
    bool HitTest(std::string_view areaName, float x, float y) const;

    const puppet::MotionManager& GetMotionManager() const { return m_motionManager; }
    const std::string& GetCurrentMotionName() const { return m_currentMotionName; }
    /// Null for an inert model.
    const puppet::Model* GetModel() const { return m_model ? &*m_model : nullptr; }
    const puppet::Physics* GetPhysics() const { return m_physics ? &*m_physics : nullptr; }
    const std::vector<puppet::Setting::Named>& GetUserData() const { return m_userData; }

    Controls controls;

private:
    using MotionPtr = std::shared_ptr<const puppet::Motion>;

    static std::string MotionKey(const std::string& group, int index);
    static void MotionEventFired(const std::string& value);

    template <class Parser>
    auto ReadFile(const std::string& fileName, Parser parse) const;
    void SetupFromSetting(bool removeChestSway);
    void LoadMotionGroups();
    void LoadVoices();
    void StartVoice(const std::string& path);
    MotionPtr LoadMotion(const puppet::Setting::MotionFile& file) const;
    static MotionPtr WithFades(puppet::Motion motion, const puppet::Setting::MotionFile& file);
    void BindTextures();
    void ApplyParamAllX();
    void ApplyDragAndBreath();

    std::string m_homeDir;
    puppet::Setting m_setting;
    std::optional<puppet::Model> m_model;
    std::optional<puppet::Physics> m_physics;
    std::optional<puppet::Pose> m_pose;
    std::vector<puppet::Setting::Named> m_userData;
    /// Every motion of the setting's groups; null for one whose file cannot be used, which is not read again.
    std::map<std::string, MotionPtr> m_motions;
    std::map<std::string, MotionPtr> m_expressions;
    std::vector<float> m_defaultParameterValues;
    std::vector<std::uint64_t> m_boundTextureIds;
    puppet::Renderer m_renderer;

    puppet::MotionManager m_motionManager;
    puppet::MotionManager m_expressionManager;
    puppet::EyeBlink m_eyeBlink;
    puppet::TargetPoint m_drag;
    LAppLipSyncWave m_lipSyncWave;
    /// The voice of every motion of the setting's groups by its path, decoded as the model loads; none for one that
    /// cannot be used.
    std::map<std::string, std::optional<LAppLipSyncWave>> m_voices;
    /// The motions' sounds that could not be decoded, logged once each.
    std::set<std::string> m_unusableSounds;
    std::string m_currentMotionName;
    double m_elapsedSeconds = 0;
    int m_paramAllX = 0;
    float m_paramAllXWeight = 0;
};

/// A physics file without the settings that region K leaves out; unchanged when it has not the expected shape.
std::string RemoveChestSwayPhysics(const std::string& text);
