#pragma once

#include <memory>
#include <string_view>

#include "game/core/fwd.h"
#include "qz2d/layers/layer.h"

// What the views share that put 2D layers over the field.
namespace Graphics {
class Pseudo3dEngine;
}

namespace Game::Field {

using SharedLayer = std::shared_ptr<QZ2D::CLayer>;

inline constexpr std::uint32_t kPlainLayerMode = 0;

/// Never null: without the package or the symbol the layer stays uncreated, and does nothing.
SharedLayer MakeLayer(int package, std::string_view symbol, QZ2D::Priority priority,
                      std::uint32_t mode = QZ2D::kDefaultLayerMode);
/// The same, stopped and hidden.
SharedLayer MakeIdleLayer(int package, std::string_view symbol, QZ2D::Priority priority);
/// From any thread: `count` layers of the symbol made ahead for the next ones made of it to take. Nothing where the
/// package is not read.
void PrepareLayers(int package, std::string_view symbol, int count);

/// Goes to the label and plays on from there.
void EnterLabel(QZ2D::CLayer& layer, std::string_view label);

/// In radians: how far the tilt and the rotation curve, and `extraDegrees`, turn the field.
float GetFieldRadians(const ScreenRotation& rotation, float extraDegrees = 0);

/// Turns a layer whose pivot is its top left, and puts it so that its centre, moved right by `shift`, is on `point`.
void PlaceCentered(QZ2D::CLayer& layer, QZ2D::PointF point, float radians, float shift = 0);

/// The point of the judgement line's and the frame's symbols that lies on the middle of the line.
inline constexpr QZ2D::Point kFramePivot{900, 260};

/// Hangs a layer's pivot at the judgement line from the field's centre of rotation. It swings by the tilt, slides
/// sideways by `slide` pixels and turns about its pivot by the wobble.
void HangFromField(QZ2D::CLayer& layer, const Graphics::Pseudo3dEngine& engine, float tiltDegrees, float slide,
                   float wobbleDegrees);

/// The look of the judgement line, buttons and knobs of a frame that asks for none.
inline constexpr char kDefaultIoSuffix[] = "v";

/// The countdown of the notice before a knob's laser.
class NoticeTimer {
public:
    bool IsRunning() const { return m_left >= 0; }

    /// False while one is running.
    bool Start(float seconds) {
        if (IsRunning())
            return false;
        m_left = seconds;
        return true;
    }

    /// True in the frame in which it runs out.
    bool Advance(float seconds) {
        if (!IsRunning())
            return false;
        m_left -= seconds;
        return !IsRunning();
    }

private:
    float m_left = -1;
};

}  // namespace Game::Field
