#pragma once

namespace assets {

/// Caches, once, the glyphs of every title, artist, illustrator and effector, so that no menu stops to make one.
void PreloadMusicGlyphs();

}  // namespace assets
