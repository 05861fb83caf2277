/*
 * Keeps registered models in two lists of plain pointers, m_models for updating and m_groups for
 * drawing by priority, while m_hasGroup mirrors which priorities are in use. Callers own their
 * models until ReleaseModel takes them out of both lists and into a queue, which CountDownReleases
 * empties after a delay.
 */
#include "live2d/model/model_manager.h"

#include <algorithm>

#include "platform/math/numbers.h"
#include "platform/screen.h"
#include "qz2d/immortal.h"

LAppLive2DManager& LAppLive2DManager::GetInstance() {
    static auto& manager = QZ2D::MakeImmortal<LAppLive2DManager>();
    return manager;
}

std::unique_ptr<LAppModel> LAppLive2DManager::CreateModel(const std::string& path, bool removeChestSway) {
    // The slash stays with the directory, because file names are simply appended to it: "a/b.json"
    // splits into "a/" and "b.json". Without a slash the directory is empty.
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto model = std::make_unique<LAppModel>();
    model->LoadModelSetting(path.substr(0, nameStart), path.substr(nameStart), removeChestSway);
    return model;
}

void LAppLive2DManager::AddModelToGroup(int priority, LAppModel& model) {
    if (std::ranges::find(m_models, &model) != m_models.end())
        return;
    m_models.push_back(&model);
    AddToGroup(priority, model);
}

void LAppLive2DManager::MoveModelToGroup(LAppModel& model, int priority) {
    // A model that was in no group is not added. Going to the end of the list means being drawn
    // last.
    if (RemoveFromGroups(&model))
        AddToGroup(priority, model);
}

void LAppLive2DManager::AddToGroup(int priority, LAppModel& model) {
    m_groups[priority].push_back(&model);
    // A priority outside this range still gets its group but no flag, as the priority is the index
    // into m_hasGroup.
    if (InRange(priority, 0, static_cast<int>(QZ2D::kBackPriority)))
        m_hasGroup[static_cast<std::size_t>(priority)].store(true, std::memory_order_relaxed);
}

void LAppLive2DManager::ReleaseModel(std::unique_ptr<LAppModel> model) {
    if (!model)
        return;
    // Both lists must drop the pointer before the queue takes over, or they would still hold it
    // after the deletion.
    std::erase(m_models, model.get());
    RemoveFromGroups(model.get());
    m_releaseQueue.push_back({std::move(model)});
}

bool LAppLive2DManager::RemoveFromGroups(LAppModel* model) {
    std::size_t removed = 0;
    for (auto& [priority, models] : m_groups) {
        removed += std::erase(models, model);
        if (models.empty() && InRange(priority, 0, static_cast<int>(QZ2D::kBackPriority)))
            m_hasGroup[static_cast<std::size_t>(priority)].store(false, std::memory_order_relaxed);
    }
    // Empty groups are erased after the loop, since erasing inside it would invalidate its
    // iterator.
    std::erase_if(m_groups, [](const auto& group) { return group.second.empty(); });
    return removed > 0;
}

void LAppLive2DManager::UpdateModels(float seconds) {
    for (LAppModel* model : m_models) {
        if (!model->controls.suspended)
            model->Update(seconds);
    }
}

void LAppLive2DManager::DrawGroup(int priority, gfx::Device& device, puppet::ShaderCache& shaders,
                                  const puppet::Matrix& view) {
    // find, unlike the index operator, does not create an empty group for a priority without
    // models.
    const auto group = m_groups.find(priority);
    if (group == m_groups.end())
        return;
    shaders.Setup(device);
    // Stretching y by width over height makes a unit equally long both ways; 1280 by 720 would
    // give 1.78.
    const auto projection = view.Then(
        puppet::Matrix::Scaling(1, static_cast<float>(platform::kMainScreenWidth) / platform::kMainScreenHeight));
    for (LAppModel* model : group->second) {
        if (!model->controls.suspended)
            model->Draw(device, shaders, projection);
    }
}

void LAppLive2DManager::CountDownReleases() {
    for (SReleaseModel& entry : m_releaseQueue)
        --entry.frames;
    std::erase_if(m_releaseQueue, [](const SReleaseModel& entry) { return entry.frames < 1; });
}
