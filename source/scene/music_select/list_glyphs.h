#pragma once

namespace MusicSelectComponent {

/// From any thread: rasterises the glyphs that the list's panels and its information panel draw with the main
/// screen's font set, each printable character in the faces and sizes of their names, captions and credits, and the
/// figures of their counts, tempos, levels and prices, so that the frame that slides the list in first only gives
/// them their chips. Music select's load calls it.
void PrepareListGlyphs();

}  // namespace MusicSelectComponent
