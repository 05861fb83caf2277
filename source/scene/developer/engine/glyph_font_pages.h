#pragma once

#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "QZ2DFontManager Test": numbered fonts made and removed in rounds, then the appeal cards' texts in the one left.
class QZ2DFontManagerTest final : public ITest {
public:
    /// Rasterises the characters of the page's fonts ahead, for the entry's `prepare`.
    static void PrepareGlyphs();

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;
};

/// "QZ2DFontManager IROIRO Trial": one greeting in a font without and with an outline.
class QZ2DFontManagerTrial final : public ITest {
public:
    /// Rasterises the characters of the page's fonts ahead, for the entry's `prepare`.
    static void PrepareGlyphs();

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;
};

/// "Font Rendering Performance Test": the texts of many appeal cards a frame in a font that exists already.
class FontRenderingPerformanceTest final : public ITest {
public:
    void Init() override { m_count = kCards; }
    bool Update() override;
    void Draw() override;

private:
    static constexpr int kCards = 40;
    int m_count = 0;
};

}  // namespace DustmereTest
