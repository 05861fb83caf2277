#pragma once

#include <string>

#include "qz2d/textures/vem_texture.h"
#include "scene/developer/test_page.h"

class FontSet;

namespace DustmereTest {

/// "FontEx": while a button is held, one kind of sample text of the static font set (the chip texture, the appeal
/// cards' texts, the markup's tags, music credits, the e-money notices); always the chip texture's usage.
class FontExTest final : public ITest {
public:
    /// Rasterises the glyphs of the fixed samples and makes the texture that the markup's large glyphs grow the set's
    /// into, so that the frame which first draws them only gives them their chips.
    static void PrepareSamples();

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

    int GetRowCount() const { return m_rowCount; }
    /// The usage line with its key legend.
    std::string FormatUsage() const;

private:
    void DrawChipTexture();
    void DrawAppealCards();
    void DrawMarkupSample();
    void DrawMusicCredits();

    int m_rowCount = 0;
    int m_rotationStep = 0;
    std::string m_buffer;
    FontSet* m_font = nullptr;
    qz2d::VemTexturePtr m_chipTexture;
};

}  // namespace DustmereTest
