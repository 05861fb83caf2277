/*
 * Steers a crew's models as one. LoadModels pairs each table row with a scripted model, Create
 * hands the models to a draw group of the manager and starts their In motions, and Update moves
 * each script on. Position and scale are worked out from the row's layout for the current scene at
 * the moment they are set, so a new scene shows only after the next SetPosition or SetScaleXY.
 * Motion sets are looked up per model, so two models of one crew may play different groups for the
 * same key.
 */
#include "live2d/crew/model_crew_component.h"

#include <algorithm>

#include "gamedata/crew/crew_queries.h"
#include "live2d/model/model_manager.h"

bool CLive2DCrewComponent::SetCrew(std::uint32_t crewId, std::uint32_t sceneId) {
    LoadModels(GetCrewModelInfo(static_cast<int>(crewId)), sceneId);
    return true;
}

// Adds to the models already held, so Release comes before loading another crew. Numbers whose row
// has no path are skipped, and the list may stay empty.
void CLive2DCrewComponent::LoadModels(std::span<const int> modelNumbers, std::uint32_t sceneId) {
    for (const int number : modelNumbers) {
        const Live2dModelRow& row = live2d::GetLive2dModelRow(number);
        if (row.modelPath.empty())
            continue;
        m_models.push_back({&row, std::make_unique<CCubismModel>()});
        m_models.back().script->LoadModel(row.modelPath, row.maskBufferSize, row.highPrecisionMask);
    }
    // New models start with default controls, so a suspension asked for before loading has to be
    // passed on here.
    SetSuspended(m_suspended);
    SetScene(sceneId);
}

bool CLive2DCrewComponent::Create(int priority, int x, int y) {
    // A crew without models still counts as created once a scene other than 0 is set; the loops
    // below then have nothing to do.
    if (m_models.empty() && m_sceneId == 0)
        return false;
    for (const ModelEntry& entry : m_models) {
        LAppLive2DManager::GetInstance().AddModelToGroup(priority, entry.Model());
        const CrewMotionSet set = entry.GetMotionSet(CrewMotionKey::In);
        entry.script->SetMotions(set.groups, set.loop);
    }
    SetPosition(x, y);
    SetScale(1);
    return true;
}

void CLive2DCrewComponent::Update() {
    for (const ModelEntry& entry : m_models)
        entry.script->UpdateMotion();
}

void CLive2DCrewComponent::SetVisible(bool visible) {
    m_visible = visible;
    for (const ModelEntry& entry : m_models)
        entry.Model().controls.visible = visible;
}

void CLive2DCrewComponent::SetPosition(int x, int y) {
    for (const ModelEntry& entry : m_models) {
        const live2d::CrewLayout& layout = entry.row->GetLayout(m_sceneId);
        entry.Model().controls.screenX = layout.x + x;
        entry.Model().controls.screenY = layout.y + y;
    }
}

void CLive2DCrewComponent::SetPositionForModeSelect() {
    constexpr int kX = 540;
    constexpr int kY = 1800;
    constexpr float kScale = 0.7f;
    SetPosition(kX, kY);
    SetScale(kScale);
}

void CLive2DCrewComponent::SlideTo(int offsetX, float rate) {
    for (const ModelEntry& entry : m_models)
        entry.Model().SetParamAllX(offsetX, rate);
}

// The layout's sign is kept: `x` 0.7 with a layout scaleX of -1 gives -0.7, which leaves the model
// mirrored.
void CLive2DCrewComponent::SetScaleXY(float x, float y) {
    for (const ModelEntry& entry : m_models) {
        const live2d::CrewLayout& layout = entry.row->GetLayout(m_sceneId);
        entry.Model().controls.scaleX = x * layout.scaleX;
        entry.Model().controls.scaleY = y * layout.scaleY;
    }
}

void CLive2DCrewComponent::SetPriority(int priority) {
    for (const ModelEntry& entry : m_models)
        LAppLive2DManager::GetInstance().MoveModelToGroup(entry.Model(), priority);
}

void CLive2DCrewComponent::SetEyeBlink(bool enabled) {
    for (const ModelEntry& entry : m_models)
        entry.Model().controls.eyeBlinkEnabled = enabled;
}

void CLive2DCrewComponent::SetSuspended(bool suspended) {
    m_suspended = suspended;
    for (const ModelEntry& entry : m_models)
        entry.Model().controls.suspended = suspended;
}

void CLive2DCrewComponent::ResetPose() {
    for (const ModelEntry& entry : m_models)
        entry.Model().ResetParameters();
}

void CLive2DCrewComponent::PlayMotions(const std::vector<std::string>& groups, bool loop) {
    for (const ModelEntry& entry : m_models)
        entry.script->SetMotions(groups, loop);
}

void CLive2DCrewComponent::SetOutsideParameter(std::string_view name, float value, float weight) {
    for (const ModelEntry& entry : m_models)
        entry.Model().controls.outsideParameters[std::string(name)] = {value, weight};
}

bool CLive2DCrewComponent::IsAtRest() const {
    return std::ranges::all_of(m_models, [](const ModelEntry& entry) {
        const puppet::MotionManager& motions = entry.Model().GetMotionManager();
        // The idle priority marks a script's repeating last group, which never ends by itself, so
        // it counts as rest. Without models the answer is true.
        return motions.IsFinished() || motions.CurrentPriority() == live2d::kIdlePriority;
    });
}

std::string CLive2DCrewComponent::GetMotionText() const {
    std::string text;
    for (const ModelEntry& entry : m_models)
        text += (&entry == m_models.data() ? "" : "/") + entry.script->GetMotionStatus();
    return text;
}

CrewMotionSet CLive2DCrewComponent::ModelEntry::GetMotionSet(CrewMotionKey key) const {
    const auto found = row->motions.find(key);
    return found == row->motions.end() ? CrewMotionSet{} : found->second;
}

// InFirst turns {"R_Good"} into {"In", "R_Good"}. ThenLoop turns it into {"R_Good", "R_Good_Loop"}
// and sets `loop`, so that the second group repeats. An empty set stays empty, which also keeps
// front() from being called on it.
CrewMotionSet CLive2DCrewComponent::BuildResultMotionSet(const ModelEntry& entry, CrewMotionKey key) {
    CrewMotionSet set = entry.GetMotionSet(key);
    if (set.groups.empty())
        return set;
    if (entry.row->resultStyle == live2d::CrewResultStyle::InFirst) {
        set.groups.insert(set.groups.begin(), "In");
    } else if (entry.row->resultStyle == live2d::CrewResultStyle::ThenLoop) {
        set.groups.push_back(set.groups.front() + "_Loop");
        set.loop = true;
    }
    return set;
}

// A model without groups for the key goes on with what it is playing.
void CLive2DCrewComponent::Play(CrewMotionKey key) {
    for (const ModelEntry& entry : m_models) {
        if (const CrewMotionSet set = entry.GetMotionSet(key); !set.groups.empty())
            entry.script->SetMotions(set.groups, set.loop);
    }
}

void CLive2DCrewComponent::PlayResultWithLoop(CrewMotionKey key) {
    for (const ModelEntry& entry : m_models) {
        const CrewMotionSet set = BuildResultMotionSet(entry, key);
        // Unlike Play, this hides a model that has nothing for the key. The next result that has
        // groups shows it again, unless the owner has hidden the whole component.
        entry.Model().controls.visible = m_visible && !set.groups.empty();
        if (!set.groups.empty())
            entry.script->SetMotions(set.groups, set.loop);
    }
}
