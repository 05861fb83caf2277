/*
 * Ties scenes to the graphics packages they need and to the scenes that may follow them. One
 * constant table serves all of it: a running scene's followers have their packages queued ahead,
 * and an attached scene has the textures of its layers and its loaded packages prepared in the
 * device. After a result, the stage results narrow the followers down, so that packages of a scene
 * that cannot come are not asked for.
 */
#include "app/scene_graphics.h"

#include <algorithm>
#include <vector>

#include "gamedata/stage/stage_result_game_data.h"
#include "host/gfx/capture.h"
#include "host/gfx/device.h"
#include "host/vem/vem.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/texture_registry.h"

namespace {

struct SceneGraphics {
    framework::SceneId id;
    std::vector<framework::SceneId> followers;
    std::vector<int> packages;  ///< Numbers of the graphics catalogue.
};

const SceneGraphics& FindSceneGraphics(framework::SceneId id) {
    using enum framework::SceneId;
    // A scene without a row gets this one, whose lists are empty, so callers need no special case.
    // Both objects are static, which keeps the references and spans handed out valid.
    static const SceneGraphics kNothing = {None};
    static const SceneGraphics kTable[] = {
        {TitleDemoFlow, {CardEntry}, {}},
        {Caution, {Tutorial, MusicSelect}, {2, 3}},
        {GameOver, {}, {4, 5}},
        {Title, {}, {27, 28, 30}},
        {Warning, {}, {31, 32}},
        {Result, {MusicSelect, Game, TotalResult}, {44, 45}},
        {MusicSelect, {Game}, {229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239,
                               240, 241, 242, 243, 364, 379, 405, 36,  37,  78,  79}},
        {DemoGame, {}, {26}},
        {DemoTutorial, {}, {12}},
        {CardEntry, {MusicSelect}, {51, 52, 57, 58, 80, 78, 79, 113, 114, 119}},
        {CardEntryModeSelect, {MyRoom}, {}},
        {CardOut, {}, {53, 54, 4, 5}},
        {Station,
         {CardOut, GameOver},
         {78, 79, 59, 60, 244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 84, 85, 86}},
        {SkillLevelSelect, {Game}, {76, 77}},
        {Tutorial, {}, {82, 83}},
        {NetworkErrorCheck, {Warning}, {}},
    };
    const auto* row = std::ranges::find(kTable, id, &SceneGraphics::id);
    return row == std::end(kTable) ? kNothing : *row;
}

/// The textures of the pages of those packages that are read so far.
void AddReadPages(std::span<const int> packages, std::vector<std::int32_t>& textureIds) {
    for (const int number : packages) {
        const QZ2D::CFileData* package = FindIfsFileData(number);
        // Packages that are unknown or still loading are passed over; the rest are still added.
        if (!package || !package->IsLoaded())
            continue;
        vem::PageRecord page;
        // The number of pages is not asked for: the index runs from 0 until the first lookup that
        // fails.
        for (int index = 0; vem_utils_get_texture_page(&page, package->GetPackageId(), index) == vem::kOk; ++index)
            textureIds.push_back(page.textureId);
    }
}

/// After a result it is known already which of its followers cannot come.
bool IsRuledOutAfterResult(framework::SceneId follower) {
    const CStageResultGameData& stages = gamedata::GetStageResults();
    // With no stage recorded nothing can be told, so no follower is ruled out.
    if (stages.GetStageCount() == 0)
        return false;
    // No stage is left and none can be granted, so the credit ends and the selection cannot come.
    if (!stages.HasNextStage() && !stages.CanGrantExtraTrack())
        return follower == framework::SceneId::MusicSelect;
    // A stage is still to come, which rules out TotalResult. A course has its next stage fixed, so
    // there MusicSelect drops out as well and only Game is loaded.
    return follower == framework::SceneId::TotalResult ||
           (follower == framework::SceneId::MusicSelect && stages.IsCourseContinuing());
}

gfx::TexturePtr FindTexture(std::int32_t textureId) {
    // The player's table goes first, so an id found in both tables gives the player's texture.
    const gfx::TexturePtr page = GetPlayerTextureTable().Find(textureId);
    return page ? page : GetGameTextureTable().Find(textureId);
}

}  // namespace

namespace app {

std::span<const framework::SceneId> GetFollowerIds(framework::SceneId id) {
    return FindSceneGraphics(id).followers;
}

}  // namespace app

void PrepareAttachedGraphics(framework::SceneId id) {
    const CDirectX& context = qz2d::GetRenderContext();
    // Without a device, or while the screens are not drawn, nothing is collected at all.
    if (!context.HasDevice() || !gfx::IsScreenDrawing())
        return;
    std::vector<std::int32_t> ids;
    vem_layer_list_textures(ids);
    AddReadPages(FindSceneGraphics(id).packages, ids);
    gfx::Device& device = context.GetDevice();
    for (const std::int32_t textureId : ids)
        device.PrepareTexture(FindTexture(textureId));
}

void PreloadFollowerGraphics(framework::SceneId id) {
    for (const framework::SceneId follower : app::GetFollowerIds(id)) {
        // The stage results say something only about what follows Result; the followers of other
        // scenes are all loaded.
        if (id != framework::SceneId::Result || !IsRuledOutAfterResult(follower))
            LoadProcessGraphics(follower);
    }
}

void LoadProcessGraphics(framework::SceneId id) {
    GraphicUtility::LoadIfsList(FindSceneGraphics(id).packages, true, framework::ToNumber(id));
}
