#pragma once

#include <string_view>

#include "chart/model/layer_effects.h"

namespace QZ2D {
class CLayer;
}

// What themes do to a layer when it is made and when the track starts. With a null layer they do nothing.
namespace Game {

inline constexpr int kMonitorPackage = kLayerEffectSymbolPackage;

/// These send every clip of that name to a label, where it plays, or to a frame, where it rests.
void PlayClipsFrom(const QZ2D::CLayer& layer, std::string_view path, std::string_view label, bool withChildren = false);
void HoldClipsAt(const QZ2D::CLayer& layer, std::string_view path, float frame);

/// Carries out a chart's layer effect.
void ApplyLayerAction(QZ2D::CLayer& layer, const LayerAction& action);

/// For a layer whose description names no first callback.
void BgPlayFromStart(QZ2D::CLayer* layer);

void BgRootIn(QZ2D::CLayer* layer);
void BgRootNon(QZ2D::CLayer* layer);
void BgXrgIn(QZ2D::CLayer* layer);
void BgRootInXrgIn(QZ2D::CLayer* layer);
void BgRootInXrgNon(QZ2D::CLayer* layer);
void BgRootNonXrgNon(QZ2D::CLayer* layer);
void BgRootInMonitorsIn(QZ2D::CLayer* layer);
void BgRootNonMonitorsNon(QZ2D::CLayer* layer);
/// Empties the monitor and gives it two hidden slots.
void BgSetUpCharaMonitor(QZ2D::CLayer* layer);
void BgMonitorInReady(QZ2D::CLayer* layer);

}  // namespace Game
