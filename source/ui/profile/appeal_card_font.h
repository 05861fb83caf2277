#pragma once

#include "qz2d/text/font_set.h"

/// The font of appeal-card messages. The first call, made by the boot on the main thread, lays out every message of
/// the catalogue, so that their glyphs are in the set before a slot draws one; each call logs how full the set is.
/// Later calls only log, so a scene's load thread may make them too.
FontSet& GetAcmFont();
