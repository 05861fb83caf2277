#pragma once

#include <array>
#include <cstdint>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/game_over/game_over_presentation.h"

/// Closes every play: three characters thank the player, a window tells how the play ended, and a navigator voice
/// speaks. It lasts at least five seconds, longer while a card lies on the reader, then fades out and ends with 0.
/// On its way out it puts the cabinet back into its idle state.
class CGameoverScene final : public CBaseScene {
public:
    CGameoverScene();

private:
    static constexpr int kInfoLayer = 0;
    static constexpr int kThankLayer = 1;
    static constexpr int kFirstCharacterLayer = 2;
    static constexpr int kBaseLayer = 5;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncStart();
    void StateFuncMain();
    void StateFuncEnd();

    void BuildScreen();
    void SetUpCharacter(std::size_t index);
    QZ2D::CLayerBase* GetBaseLayer() const;
    bool IsCardHeld() const;

    StateFuncRunner<CGameoverScene> m_runner;
    scene::GameOverPresentation m_presentation;
    CLayerSet m_layers;
    QZ2D::LayerPtr m_extraBase;
    std::array<CULKazariFontMcOff, scene::GameOverPresentation::kCharacters> m_speeches;
    bool m_built = false;
    bool m_cardPlayer = false;
    bool m_newCardOfKind2 = false;
    bool m_saveSucceeded = false;
};
