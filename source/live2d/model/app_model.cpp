/*
 * Animates and draws one character model. Starting a motion claims its priority, finds the motion
 * and sets up the voice that the mouth follows. Update then builds each frame in two layers: a
 * saved one of motions, slide and outside values, and a passing one of blink, expression, drag,
 * breath, physics, lip sync and pose. Draw places the outcome on the screen from the owner's
 * controls.
 */
#include "live2d/model/app_model.h"

#include <algorithm>

#include "live2d/model/model_platform.h"
#include "platform/math/random.h"
#include "platform/screen.h"

using LAppPlatform::Log;

namespace {

constexpr std::string_view kAngleX = "ParamAngleX";
constexpr std::string_view kAngleY = "ParamAngleY";
constexpr std::string_view kAngleZ = "ParamAngleZ";
constexpr std::string_view kBodyAngleX = "ParamBodyAngleX";

constexpr puppet::Breath kBreaths[] = {
    {kAngleX, 0, 15, 6.5345f, 0.3f},
    {kAngleY, 0, 8, 3.5345f, 0.3f},
    {kAngleZ, 0, 10, 5.5345f, 0.3f},
    {kBodyAngleX, 0, 4, 15.5345f, 0.5f},
    {"ParamBreath", 0.5f, 0.5f, 3.2345f, 0.5f},
};

constexpr float kLipSyncWeight = 0.8f;
constexpr float kHalfWidth = platform::kMainScreenWidth / 2.0f;
constexpr float kHalfHeight = platform::kMainScreenHeight / 2.0f;

}  // namespace

int LAppModel::StartMotion(const std::string& group, int index, int priority) {
    // Reserving comes first, so a refused priority leaves the current motion's name and voice
    // untouched.
    if (!m_motionManager.Reserve(priority)) {
        Log("[APP]can't start motion.");
        return kNoMotion;
    }
    const auto files = m_setting.motionGroups.find(group);
    // An unknown group or an index outside its list gives an empty file entry; with three files, 0
    // to 2 are listed.
    const bool listed = files != m_setting.motionGroups.end() && index >= 0 && index < std::ssize(files->second);
    const puppet::Setting::MotionFile file = listed ? files->second[index] : puppet::Setting::MotionFile{};

    const std::string key = MotionKey(group, index);
    const auto found = m_motions.find(key);
    const bool preloaded = found != m_motions.end();
    m_currentMotionName = preloaded ? key : key + "(not found)";
    const MotionPtr motion = preloaded ? found->second : LoadMotion(file);
    if (!motion) {
        // A file of the setting that cannot be used was logged when the model was loaded.
        if (!preloaded)
            LAppPlatform::Warn("cannot start motion %s", key.c_str());
        // Gives up the priority claimed above, since no motion will start to use it.
        m_motionManager.CancelReservation();
        return kNoMotion;
    }

    puppet::EffectIds effects = {m_setting.eyeBlinkIds, m_setting.lipSyncIds};
    // The flag is read only here, so switching it later does not change the eye ids handed to a
    // motion that is already running.
    if (preloaded && !controls.eyeBlinkEnabled)
        effects.eyeBlink = {};
    if (!file.sound.empty())
        StartVoice(m_homeDir + file.sound);
    Log("[APP]start motion: [%s_%d]", group.c_str(), index);
    return m_motionManager.Start(motion, priority, effects);
}

// A voice decoded at load is copied, so the stored one stays unplayed for the next start; a path
// not in the map is read now. An entry without a value replaces the wave with a fresh one, so the
// previous voice does not carry on.
void LAppModel::StartVoice(const std::string& path) {
    const auto decoded = m_voices.find(path);
    bool usable = false;
    if (decoded == m_voices.end()) {
        usable = m_lipSyncWave.Load(path);
    } else {
        usable = decoded->second.has_value();
        m_lipSyncWave = decoded->second.value_or(LAppLipSyncWave{});
    }
    if (!usable && m_unusableSounds.insert(path).second)
        LAppPlatform::Warn("cannot use %s; the mouth does not follow it", path.c_str());
}

int LAppModel::StartRandomMotion(const std::string& group, int priority) {
    const auto files = m_setting.motionGroups.find(group);
    if (files == m_setting.motionGroups.end())
        return kNoMotion;
    const auto count = static_cast<std::uint32_t>(files->second.size());
    return StartMotion(group, static_cast<int>(GetRandomEngine().Below(count)), priority);
}

bool LAppModel::SetExpression(const std::string& name) {
    const auto found = m_expressions.find(name);
    if (found != m_expressions.end())
        m_expressionManager.Start(found->second, live2d::kForcePriority);
    return found != m_expressions.end();
}

void LAppModel::SetDragging(float x, float y) {
    m_drag.targetX = x;
    m_drag.targetY = y;
}

// A weight of 1 or more is applied at once; a smaller one waits for Update, where 0.5 shrinks a
// distance of 100 to 50, then 25.
void LAppModel::SetParamAllX(int offset, float weight) {
    m_paramAllX = offset;
    m_paramAllXWeight = weight;
    if (m_model && weight >= 1)
        ApplyParamAllX();
}

void LAppModel::ApplyParamAllX() {
    // Pixels become half screen widths, and dividing by scaleX makes up for the model's size: an
    // offset of kHalfWidth / 2 at scaleX 0.5 gives 1. A mirrored model gets the opposite sign, and
    // a scale of 0 is left out as it cannot divide.
    if (m_paramAllXWeight > 0 && controls.scaleX != 0)
        m_model->SetParameter("ParamAll_X", static_cast<float>(m_paramAllX) * (1 / kHalfWidth) / controls.scaleX,
                              m_paramAllXWeight);
}

void LAppModel::ResetParameters() {
    if (!m_model)
        return;
    // The defaults go into the saved values first because Update starts from those; changing only
    // the live ones would last until the next frame.
    m_model->SetSavedParameters(m_defaultParameterValues);
    m_model->LoadParameters();
    // A step as long as the whole fade brings the pose to its end at once.
    if (m_pose)
        m_pose->Update(*m_model, m_pose->fadeTime);
}

void LAppModel::Update(float seconds) {
    if (!m_model)
        return;
    puppet::Model& model = *m_model;
    m_elapsedSeconds += seconds;
    m_drag.Update(seconds);

    // Motions and outside values last from frame to frame; all that follows is laid over them anew.
    model.LoadParameters();
    const bool moved = m_motionManager.Update(model, seconds, MotionEventFired);
    ApplyParamAllX();
    for (const auto& [id, outside] : controls.outsideParameters)
        model.SetParameter(id, outside.value, outside.weight);
    // Saving any later would keep the additions below, and a drag worth 30 degrees would add
    // another 30 every frame.
    model.SaveParameters();

    // Automatic blinking fills in only on frames in which no motion moved the model, so the two do
    // not compete for the eyes.
    if (!moved && controls.eyeBlinkEnabled)
        m_eyeBlink.Update(model, m_setting.eyeBlinkIds, seconds);
    m_expressionManager.Update(model, seconds);
    ApplyDragAndBreath();
    // Runs after drag and breath so that hair and clothes respond to the angles these have added.
    if (m_physics)
        m_physics->Evaluate(model, seconds);
    m_lipSyncWave.Update(seconds);
    for (const std::string& id : m_setting.lipSyncIds)
        model.AddParameter(id, m_lipSyncWave.GetLevel(), kLipSyncWeight);
    if (m_pose)
        m_pose->Update(model, seconds);
    model.Update();
}

// A drag of x 0.5, y 1 adds 15 degrees to the head's X angle, 30 to Y and -15 to Z, and 5 to the
// body. The tilt is 0 while either axis is.
void LAppModel::ApplyDragAndBreath() {
    constexpr float kHeadDegrees = 30, kBodyDegrees = 10;
    m_model->AddParameter(kAngleX, m_drag.x * kHeadDegrees);
    m_model->AddParameter(kAngleY, m_drag.y * kHeadDegrees);
    m_model->AddParameter(kAngleZ, m_drag.x * m_drag.y * -kHeadDegrees);
    m_model->AddParameter(kBodyAngleX, m_drag.x * kBodyDegrees);
    m_model->AddParameter("ParamEyeBallX", m_drag.x);
    m_model->AddParameter("ParamEyeBallY", m_drag.y);
    for (const puppet::Breath& breath : kBreaths)
        breath.Apply(*m_model, m_elapsedSeconds);
}

void LAppModel::Draw(gfx::Device& device, const puppet::ShaderCache& shaders, const puppet::Matrix& projection) {
    if (!m_model || !controls.visible)
        return;
    puppet::Matrix placed = projection;
    // Pixels count from the top left, the target range runs from -1 to 1 with y upward: x 0 gives
    // -1, the middle gives 0, and y 0 gives 1.
    placed.tx = (static_cast<float>(controls.screenX) - kHalfWidth) / kHalfWidth;
    placed.ty = (kHalfHeight - static_cast<float>(controls.screenY)) / kHalfHeight;
    const auto scale = puppet::Matrix::Scaling(2 * controls.scaleX, 2 * controls.scaleY);
    // Scaling comes before placement, so the screen position itself is not scaled.
    m_renderer.Draw(device, shaders, *m_model, m_setting.ModelMatrix(*m_model).Then(scale).Then(placed),
                    controls.renderer);
}

bool LAppModel::HitTest(std::string_view areaName, float x, float y) const {
    const auto area = puppet::FindId(m_setting.hitAreas, areaName);
    if (!area || controls.opacity < 1)
        return false;
    const puppet::Matrix toUnits = m_setting.ModelMatrix(*m_model);
    // Undoes the model matrix to reach the model's own coordinates: with tx 0.5 and a 2, an x of
    // 1.5 becomes 0.5.
    return m_model->IsHit(m_setting.hitAreas[*area].value, (x - toUnits.tx) / toUnits.a, (y - toUnits.ty) / toUnits.d);
}

void LAppModel::MotionEventFired(const std::string& value) {
    Log("[CSM][I]%s is fired on LAppModel!!\n", value.c_str());
}
