#pragma once

#include <string>

#include "qz2d/layers/layer.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/test_menu_base.h"

/// "COLOR CHECK": ramps of seven colours from black on the main screen, the colour bars on the sub screen.
class CColorTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void DrawRamps();

    QZ2D::CBoxFillPrim m_ramps;
    QZ2D::CBoxPrim m_marks;
    QZ2D::LayerPtr m_subPicture;
    std::string m_model;
    int m_modelNumber = 0;
    int m_colorlessSteps = 0;
};

/// "SCREEN CHECK": the test picture on the main screen and, turned a quarter, on the sub screen.
class CScreenTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    QZ2D::LayerPtr m_mainPicture;
    QZ2D::LayerPtr m_subPicture;
};
