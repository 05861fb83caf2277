#include "scene/music_select/list_glyphs.h"

#include <string>
#include <string_view>

#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"

namespace MusicSelectComponent {
namespace {

/// A glyph is cached by its face, its size and its outline: these are those of the folder panels' names and
/// captions, the music panels' titles, the information panel's credits and rows, and the sort's name.
constexpr std::string_view kLetterFaces[] = {"[f:12][sz:26]", "[f:12][sz:22]", "[f:12][sz:20]", "[f:12][sz:18]",
                                             "[f:12][sz:16]"};
/// And those of the folders' counts, the tempo, the rates, the levels and the prices; an outline is laid out only
/// with a colour.
constexpr std::string_view kFigureFaces[] = {"[f:11][sz:30]", "[f:11][sz:30][ol:5][olc:000]", "[f:11][sz:24]",
                                             "[f:11][sz:24][ol:4][olc:000]", "[f:11][sz:20]"};
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr std::string_view kFigures = "0123456789./";

/// A character at a time, so that a frame that draws with the set meanwhile waits for one at most.
void PrepareEach(FontSet& font, std::string_view face, std::string_view characters) {
    for (const char character : characters)
        font.PrepareGlyphs(std::string(face).append(1, character));
}

}  // namespace

void PrepareListGlyphs() {
    FontSet& font = FontEx::GetStaticFontSet();
    std::string printable;
    for (char character = kFirstPrintable; character <= kLastPrintable; ++character)
        printable += character;
    for (const std::string_view face : kLetterFaces)
        PrepareEach(font, face, printable);
    for (const std::string_view face : kFigureFaces)
        PrepareEach(font, face, kFigures);
}

}  // namespace MusicSelectComponent
