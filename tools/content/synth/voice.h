#pragma once

#include "tools/content/synth/audio.h"
#include "tools/content/synth/instrument.h"

namespace content {

/// One note, held for `seconds`, with its release; dry and at no particular level. `pitch` is a MIDI note.
Audio RenderNote(const Instrument& instrument, int pitch, double seconds);

}  // namespace content
