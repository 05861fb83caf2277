/*
 * Declares the crew display that works with a plain layer in place of a model. Calls take effect
 * at once or at the next Update, without a queue, and those that need the layer do nothing or
 * return a neutral value before Create.
 */
#pragma once

#include "live2d/crew/crew_component_base.h"
#include "qz2d/layers/layer.h"

/// A navigator without a model: one layer, steered by its frame labels. It is created hidden.
class CCrewComponent final : public CCrewComponentBase {
public:
    /// The package becomes the scene's. False when there is none.
    bool SetCrew(std::uint32_t crewId, std::uint32_t sceneId) override;
    bool Create(int priority, int x, int y) override;
    // The package pointer stays, so Create can follow without another SetCrew.
    void Release() override { m_layer.reset(); }
    void Update() override;

    void SetVisible(bool visible) override;
    // Only stores the point; the layer moves at the next Update or change of scale.
    void SetPosition(int x, int y) override { m_base = {x, y}; }
    void SetPositionForMyRoom() override { SetPosition(540, 1000); }
    void SetPositionForModeSelect() override;
    void SetPositionForResult() override { SetPosition(540, 1050); }
    void SlideTo(int offsetX, float rate) override;
    void SetScaleXY(float x, float y) override;
    void SetPriority(int priority) override;

    void PlayIn() override { PlayFrom("in"); }
    void PlayIdle() override { PlayFrom("neu_loop"); }
    void PlayOk() override { PlayFrom("kettei"); }
    void PlayOut() override { PlayFrom("out"); }
    // All three reactions play the same animation as PlayOk.
    void PlayGood() override { PlayOk(); }
    void PlayBad() override { PlayOk(); }
    void PlayVeryGood() override { PlayOk(); }

    bool IsAtRest() const override;
    bool IsAtRestLabel() const override;
    bool IsLive2D() const override { return false; }
    bool IsPastLabel(std::string_view label) const override;
    int GetCurrentFrame() const override;

    /// Null until Create.
    const QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }

private:
    void PlayFrom(std::string_view label);
    void Place();

    // Null until SetCrew finds a package, and Create fails as long as it is. This class does not
    // free it.
    QZ2D::CFileData* m_packageFile = nullptr;
    QZ2D::LayerPtr m_layer;
    QZ2D::Point m_base{};
    // Recomputed by SetScaleXY only.
    QZ2D::Point m_centring{};
    int m_slideX = 0;
    int m_slideTarget = 0;
    // The share of the remaining distance covered per Update; 1 jumps straight to the target.
    float m_slideRate = 0;
};
