/*
 * Plays a queue of motion groups on one model that comes from the model manager and goes back to
 * it. SetMotions replaces the queue and starts the first group at once; repeated calls of
 * UpdateMotion start the rest.
 */
#include "live2d/crew/scripted_model.h"

#include "live2d/model/model_manager.h"
#include "platform/region.h"

CCubismModel::CCubismModel() = default;

CCubismModel::~CCubismModel() {
    LAppLive2DManager::GetInstance().ReleaseModel(std::move(m_model));
}

void CCubismModel::LoadModel(const std::string& path, QZ2D::Size maskBufferSize, bool highPrecisionMask) {
    LAppLive2DManager::GetInstance().ReleaseModel(std::move(m_model));
    m_model = LAppLive2DManager::CreateModel(path, GetRegionCode() == platform::RegionCode::K);
    m_model->controls.renderer = {maskBufferSize.width, maskBufferSize.height, highPrecisionMask};
    m_model->PrepareDraw();
}

void CCubismModel::SetMotions(const std::vector<std::string>& groups, bool loopLast) {
    m_model->StopAllMotions();
    m_queue.assign(groups.begin(), groups.end());
    m_loopLast = loopLast && !groups.empty();
    UpdateMotion();
}

void CCubismModel::UpdateMotion() {
    if (!m_model->GetMotionManager().IsFinished() || m_queue.empty())
        return;
    // A repeating group is never taken off the queue: with {"In", "Idle"} looped, In plays once at
    // normal priority, then Idle starts again each time it finishes, at idle priority.
    const bool repeats = m_loopLast && m_queue.size() == 1;
    m_model->StartRandomMotion(m_queue.front(), repeats ? live2d::kIdlePriority : live2d::kNormalPriority);
    if (!repeats)
        m_queue.pop_front();
}

std::string CCubismModel::GetMotionStatus() const {
    return m_model->GetCurrentMotionName() + (m_model->GetMotionManager().IsFinished() ? "(finished)" : "");
}
