#pragma once

#include <cstdint>

#include "qz2d/text/kazari_font.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "A.K.A. Name Test": the titles that the player could be given now, as the unlock table's conditions find them.
class AkaNameTest final : public ITest {
public:
    void Init() override;
    bool Update() override;
    void Draw() override;

private:
    CKazariFont m_text;
    std::uint32_t m_frames = 0;
};

}  // namespace DustmereTest
