#pragma once

#include <cstdint>

#include "qz2d/text/kazari_font.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "Kazari Rotation Test": a decorated text that turns by 20 degrees a second and pulses in size.
class KazariRotationTest final : public ITest {
public:
    void Init() override;
    bool Update() override;
    void Draw() override;

    /// Its size in percent and its angle in degrees at a frame.
    static int SizePercent(std::uint32_t frame);
    static float RotationDegrees(std::uint32_t frame);

private:
    CKazariFont m_text;
    std::uint32_t m_frames = 0;
};

}  // namespace DustmereTest
