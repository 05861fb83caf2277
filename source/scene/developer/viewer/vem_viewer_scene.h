#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/primitives.h"
#include "scene/developer/viewer/clip_list.h"

namespace QZ2D {
class CFileData;
}

namespace scene {

/// A scrolling list with its cursor and the first row of the window that follows the cursor.
struct ViewerList {
    std::vector<std::string> names;
    int cursor = 0;
    int top = 0;

    /// The knob or the arrow keys, ten at a time with Shift. True when the cursor moved.
    bool Move();
    void Draw() const;
};

}  // namespace scene

/// The graphics packages under the data's graphics folder: folders and packages by category, a package's layer
/// symbols played one by one with their labels, or its textures. TEST with SERVICE goes back a page.
class CVemViewerScene final : public CBaseScene {
public:
    /// 0 SYS, 1 ANM (four digits and a dot), 2 INT ("i_"), 3 ALL.
    static int CategoryOf(std::string_view name);

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    void StateFuncCategory();
    void StateFuncLayer();
    void StateFuncTexture();

    void ListFolder();
    /// Loads the package under the cursor and gathers its symbols and textures.
    bool OpenPackage();
    void CreateLayer();
    void CreateSprite();
    void DrawCategoryPage() const;
    void DrawLayerPage();
    /// Left or Right held: true when one is, whether or not there is a layer to step.
    bool StepFrames();
    /// The D and F keys step the movie-clip list's filter; true when one did, which is all the frame does.
    bool StepClipListFilter();
    int CountRootClips() const;

    StateFuncRunner<CVemViewerScene> m_runner;
    QZ2D::CBoxFillPrim m_background;
    std::string m_path;
    std::vector<std::string> m_files;
    int m_category = 0;
    scene::ViewerList m_filtered;
    QZ2D::CFileData* m_package = nullptr;
    scene::ViewerList m_symbols;
    scene::ViewerList m_textures;
    QZ2D::LayerPtr m_layer;
    QZ2D::LayerPtr m_sprite;
    bool m_stepping = false;
    bool m_loop = true;
    scene::ClipDisplay m_clipDisplay = scene::ClipDisplay::Off;
    scene::ClipListFilter m_filter;
    std::uint32_t m_drawnFrames = 0;
};
