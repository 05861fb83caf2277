#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/text/font_set.h"

// The process-wide font sets. Each is made on first use, by any thread, and released when the engine stops; the
// objects themselves last as long as the program.

namespace FontEx {

enum class Screen { Main, Sub };

/// The set with all of the game's faces and picture glyphs that draws on that screen.
FontSet& GetStaticFontSet(Screen screen = Screen::Main);
inline FontSet& GetDefaultFont() {
    return GetStaticFontSet();
}

/// A set of a component's own, drawn on the main screen: one face in slot 0, with the picture glyphs.
std::unique_ptr<FontSet> CreateOwnFontSet(int glyphs, int chipTextureSize, std::string_view face);

/// Empties the glyph caches of the two screens' sets and registers the picture glyphs again.
void ReloadPictureGlyphs();
/// Makes the room that the two screens' sets take for their first cached layouts, where they have none yet, so that
/// the frame that first draws a text on a screen has none to make.
void PrepareScreenLayouts();

/// Draw decorated text centred on the point, at the front of the main screen. The colour stays for later prints.
[[gnu::format(printf, 3, 4)]] void Print(int x, int y, const char* format, ...);
[[gnu::format(printf, 4, 5)]] void PrintColor(int x, int y, const QZ2D::ColorF& color, const char* format, ...);

// For the engine.

/// Drops what was queued for a screen that was not drawn.
void DiscardQueuedTexts();
void ReleaseStaticFontSets();

}  // namespace FontEx

namespace MusicFontUtility {

/// The set for the titles and credits of music. A glyph that was not preloaded is added when it is first drawn.
FontSet& GetFont();

/// Caches the glyphs of the texts, once: `musicTexts` in the styles of the menus, `headlineTexts` in the large
/// outlined ones.
void PreloadAllCharacters(std::span<const std::string> musicTexts, std::span<const std::string> headlineTexts);
/// Runs `PreloadAllCharacters` on the background worker, so that the boot's frame does not wait for it. Until it is
/// done, `GetFont` and `IsPreloaded` wait for it: nothing lays a music's text out meanwhile.
void StartPreloadingAllCharacters(std::vector<std::string> musicTexts, std::vector<std::string> headlineTexts);
/// Whether the glyphs are cached already, so that gathering the texts would be in vain.
bool IsPreloaded();
/// From a load thread: waits for the preload and makes the set's texture of the glyphs cached by then, so that the
/// first frame that draws a music's text (a stage's loading screen, a play's matching) does not.
void PrepareTexture();

}  // namespace MusicFontUtility

namespace AkaNameFontUtility {

/// The set for the players' titles: slot 12, and the Korean face for the words of Korea.
FontSet& GetFont();

/// Caches the glyphs of the words that titles are made of, once.
void PreloadAllCharacters(std::span<const std::string> words);

}  // namespace AkaNameFontUtility

namespace AppealCardFontUtility {

/// The set for the messages of appeal cards: one face in slot 0, with the picture glyphs.
FontSet& GetFont();
/// The set for the first caller since it was made, who lays the messages out; null for the others.
FontSet* BeginPreload();

}  // namespace AppealCardFontUtility

/// A small set for the names of places, which draws in the face of slot 12 without being told to.
FontSet& GetSharedF12TextFont();
