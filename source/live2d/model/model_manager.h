#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "live2d/model/app_model.h"
#include "qz2d/render/draw_callbacks.h"

/// Updates the registered models, draws them by priority and deletes released ones. For the main thread.
class LAppLive2DManager {
public:
    static LAppLive2DManager& GetInstance();

    /// The model is in no list yet, so any thread may call. It is inert when its files cannot be read.
    static std::unique_ptr<LAppModel> CreateModel(const std::string& path, bool removeChestSway);

    /// Leaves a model that is registered already where it is.
    void AddModelToGroup(int priority, LAppModel& model);
    /// Puts a registered model in front of the others of that priority.
    void MoveModelToGroup(LAppModel& model, int priority);
    /// The model vanishes at once and is deleted by the second CountDownReleases. Null is ignored.
    void ReleaseModel(std::unique_ptr<LAppModel> model);

    void UpdateModels(float seconds);
    void DrawGroup(int priority, gfx::Device& device, puppet::ShaderCache& shaders, const puppet::Matrix& view);
    /// The priorities that have models.
    const QZ2D::LevelFlags& GetGroupPriorities() const { return m_hasGroup; }
    void CountDownReleases();
    void DeleteReleasedModels() { m_releaseQueue.clear(); }

private:
    struct SReleaseModel {
        std::unique_ptr<LAppModel> model;
        int frames = 2;
    };

    void AddToGroup(int priority, LAppModel& model);
    bool RemoveFromGroups(LAppModel* model);

    std::vector<LAppModel*> m_models;
    std::map<int, std::vector<LAppModel*>> m_groups;
    QZ2D::LevelFlags m_hasGroup{};
    std::vector<SReleaseModel> m_releaseQueue;
};
