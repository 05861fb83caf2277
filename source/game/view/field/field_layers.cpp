/*
 * Makes 2D layers from package symbols and works out how they must sit to follow the turning
 * field. PlaceCentered sets a layer's own rotation and position, while HangFromField bypasses
 * these and writes a whole matrix to the layer's handle. Angles come in as degrees except in
 * PlaceCentered, which takes the radians that GetFieldRadians returns.
 */
#include "game/view/field/field_layers.h"

#include <cmath>

#include "game/core/context_records.h"
#include "game/view/pseudo3d/engine.h"
#include "host/vem/vem.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"

namespace Game::Field {

using Graphics::kRadiansPerDegree;

SharedLayer MakeLayer(int package, std::string_view symbol, QZ2D::Priority priority, std::uint32_t mode) {
    auto layer = std::make_shared<QZ2D::CLayer>();
    layer->Create(GraphicUtility::RequirePackage(package), symbol, priority, mode);
    return layer;
}

SharedLayer MakeIdleLayer(int package, std::string_view symbol, QZ2D::Priority priority) {
    SharedLayer layer = MakeLayer(package, symbol, priority);
    layer->Stop(false);
    return layer;
}

void PrepareLayers(int package, std::string_view symbol, int count) {
    QZ2D::PrepareLayers(FindIfsFileData(package), symbol, count);
}

void EnterLabel(QZ2D::CLayer& layer, std::string_view label) {
    layer.SetFrameLabel(label, /*withChildren=*/true, /*play=*/true);
}

float GetFieldRadians(const ScreenRotation& rotation, float extraDegrees) {
    return (rotation.tiltAngle + rotation.curveAngle + extraDegrees) * platform::kRadiansPerDegree;
}

void PlaceCentered(QZ2D::CLayer& layer, QZ2D::PointF point, float radians, float shift) {
    const QZ2D::Size size = layer.GetSize();
    // The position is that of the top left, so the turned offset to the centre is subtracted. A
    // 100 by 40 layer at 90 degrees goes to 20 right of the point and 50 above it. A positive
    // shift leaves the centre that far left of the point, along the layer's own axis.
    const float x = static_cast<float>(size.width) / 2 + shift;
    const float y = static_cast<float>(size.height) / 2;
    const float c = std::cos(radians), s = std::sin(radians);
    layer.SetRotation(radians);
    layer.SetPositionF(point.x - (x * c - y * s), point.y - (x * s + y * c));
}

void HangFromField(QZ2D::CLayer& layer, const Graphics::Pseudo3dEngine& engine, float tiltDegrees, float slide,
                   float wobbleDegrees) {
    const QZ2D::Point center = engine.GetScreenRotationCenter();
    // How far the judgement line lies below the centre of rotation, in pixels.
    const int drop = engine.GetScreenOffset().y + Graphics::kFieldScreen.height / 2 - center.y;
    const auto turned = [](float degrees, float x, float y) {
        return vem_matrix_translate(vem_matrix_rotate({}, degrees * platform::kRadiansPerDegree), x, y);
    };
    layer.SetDefaultTransform(false);
    // The tilt turns about the field's centre; the wobble belongs to the inner matrix, so it turns
    // the layer only about its own pivot.
    vem_layer_set_matrix(layer.Handle(), vem_matrix_multiply(turned(tiltDegrees, static_cast<float>(center.x),
                                                                    static_cast<float>(center.y)),
                                                             turned(wobbleDegrees, slide, static_cast<float>(drop))));
}

}  // namespace Game::Field
