#pragma once

#include "qz2d/text/font_set.h"

/// The font of appeal-card messages. The first call lays out every message of the catalogue, so that their glyphs
/// are in the set before a slot draws one; each call logs how full the set is. The main thread, or a
/// scene's load thread while nothing draws with the set.
FontSet& GetAcmFont();
