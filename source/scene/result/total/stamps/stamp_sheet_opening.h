#pragma once

#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"

namespace scene {

/// Plays a stamp sheet in from its start, leaving the squares at the labels that the set-up gave them, and shows the
/// sheet's title and explanation with the opening sound.
void OpenStampSheet(CLayerSet& layers, QZ2D::CLayerBase& sheet, CULKazariFont& title, CULKazariFont& explanation);
/// Plays the sheet out, with the leaving sound, when `first`; true once it is past the end of its way out.
bool CloseStampSheet(QZ2D::CLayerBase& sheet, bool first);

}  // namespace scene
