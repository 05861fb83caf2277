#pragma once

namespace assets {

/// Caches, once, the glyphs of every title, artist, illustrator and effector, so that no menu stops to make one. The
/// texts are gathered on this thread and laid out on the background worker.
void PreloadMusicGlyphs();

}  // namespace assets
