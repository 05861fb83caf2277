#pragma once

#include <cstdint>
#include <string_view>

#include "gamedata/player/player_items.h"
#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/component/menu_component.h"

/// Announces an appeal card, a crew or a title that the player has just got, for five seconds or until START.
class CItemUnlockWindow : public CLayeredComponent {
public:
    struct Item {
        gamedata::ItemType type{};
        int id = 0;
        std::uint32_t flags = 0;  ///< Of a crew: one bit for each costume.
    };

    CItemUnlockWindow() { m_runner.Start(this, &CItemUnlockWindow::StateIdle); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// False, with nothing shown, while it is not idle and for an item that it cannot show. A message replaces the
    /// usual one of a card or a crew.
    bool Open(const Item& item, std::string_view message = {});
    bool IsIdle() const { return m_runner.Is(&CItemUnlockWindow::StateIdle); }

private:
    enum Layer { kCardLayer, kCrewLayer, kTitleLayer };

    bool SetItem(const Item& item, std::string_view message);
    bool SetCard(int cardId, std::string_view message);
    bool SetCrew(int crewId, std::uint32_t flags, std::string_view message);
    void SetTitle(int partId);
    void UseLayer(Layer layer, std::string_view message);
    void ShowPicture(std::string_view clipName, qz2d::VemTexturePtr picture);

    void StateIdle() {}
    void StateOpen();
    void StateWait();
    void StateClose();

    StateFuncRunner<CItemUnlockWindow> m_runner;
    CULKazariFont m_mainText;
    CULKazariFont m_secondText;
    Layer m_layerIndex = kCardLayer;
    qz2d::VemTexturePtr m_picture;
};
