#pragma once

#include <cstdint>

#include "qz2d/layers/layer.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "Result Print SERIF Test": the newest picture in the raw storage folder, full size at the top left, replaced as
/// soon as a newer one is written there.
class ResultPrintSerifTest final : public ITest {
public:
    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

private:
    qz2d::VemTexturePtr m_texture;
    QZ2D::LayerPtr m_sprite;
    std::int64_t m_newestStamp = 0;
};

}  // namespace DustmereTest
