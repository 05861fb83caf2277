#pragma once

#include "host/gfx/rects.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/render/render_stats.h"
#include "tests/support/layer_stage.h"

namespace test {

/// The 2D engine with the game's fonts, on a target that holds a line or two.
class TextStage : public LayerStage {
protected:
    TextStage() : LayerStage(Sandbox::Data::Built) {}

    void SetUp() override {
        LayerStage::SetUp();
        FontManager::Initialize();
        Resize(400, 120);
    }

    /// Draws what is queued, and starts the next frame.
    gfx::Image Frame(gfx::Color background = gfx::kBlack, unsigned group = QZ2D::kMainScreenGroup) {
        qz2d::GetRenderStats().Clear();
        gfx::Image image = Render(background, group);
        Advance();
        return image;
    }

    /// The box around all that differs from the background.
    static gfx::Rect Ink(const gfx::Image& image, gfx::Color background = gfx::kBlack) {
        gfx::Rect box;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y) != background)
                    box = gfx::Union(box, {x, y, x + 1, y + 1});
        return box;
    }
};

}  // namespace test
