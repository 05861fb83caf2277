#pragma once

#include <array>
#include <string>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"

// The room's panel about the player's current adventure map: its name and world, the chosen character, the squares
// to the next reward (or the square and the lap of the long loop), and that reward. Main thread only.

namespace PawletAdventure {

class CMyRoomProgressView {
public:
    static constexpr int kTexts = 4;

    /// The layer outlives the view.
    CMyRoomProgressView(std::string root, QZ2D::CLayerBase* layer, QZ2D::Priority priority);

    void Refresh();
    void Update();
    void Draw();
    const CULKazariFontMcOff& GetText(int index) const { return m_texts[index]; }

private:
    void ShowCharacter();
    void ShowReward();

    std::string m_root;
    QZ2D::CLayerBase* m_layer;
    std::array<CULKazariFontMcOff, kTexts> m_texts;
    qz2d::VemTexturePtr m_rewardTexture;
    int m_shownCharacter = 0;
    bool m_shownCharacterValid = false;
};

}  // namespace PawletAdventure
