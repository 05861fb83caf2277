/*
 * Prints formatted text with a fixed table of seven fonts, using one print state that the calls
 * share. Initialize installs the font files and fills the fonts; each Print variant stores its
 * arguments in the state and ends in Draw, which adds missing glyphs and hands the text to the
 * glyph engine. ReadFilesAhead may run before Initialize to read the files on a worker, and
 * Initialize waits for that job. Since the state persists, a colour, alignment or priority set by
 * one call also applies to later calls that do not set it.
 */
#include "qz2d/font/font_manager.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "host/glyph/font.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/math/numbers.h"
#include "platform/text/sjis.h"
#include "platform/worker_pool.h"
#include "qz2d/font/font.h"
#include "qz2d/immortal.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/text/charset.h"
#include "qz2d/text/picture_glyphs.h"

namespace FontManager {
namespace {

using namespace QZ2D;

constexpr char kLogCategory[] = "FontManager";

// The order counts: InstallFontFiles stops at the first file that is absent or refused, and the
// files after it are not installed.
constexpr const char* kFontFiles[] = {
    "/data/graphics/font/0000",
    "/data/graphics/font/0001",
    "/data/graphics/font/0003",
    "/data/graphics/font/0004",
    "/data/graphics/font/0005",
    "/data/graphics/font/0005",
    "/data/graphics/font/commaexr.ttf",
    "/data/graphics/font/atilwb.ttf",
    "/data/graphics/font/DF-HeiSeiMaruGothic-W4.ttc",
    "/data/graphics/font/WKMRGOTH.TTF",
};

/// What every font has besides ASCII.
constexpr std::string_view kSigns = "　、。・：！？￥"_sjis;

struct FontRow {
    const char* face;
    int size;
    bool outlined = false;
    /// It takes further characters when they are first printed, which spares the start thousands of glyphs.
    bool grows = false;
    bool hasPictures = false;

    // Loading and preparing both take their settings from here, which they must: prepared glyphs
    // are found only under exactly equal settings. A plain row gets a white outline colour
    // although its outline is 0, because a cell's base is painted in the outline colour unless the
    // thickening is larger than the outline.
    FONT::FontSpec Spec() const {
        constexpr ColorF kBlack{0, 0, 0, 1};
        return {
            .face = face, .size = size, .outline = outlined ? 1 : 0, .outlineColor = outlined ? kBlack : vem::kWhite};
    }
};

/// By font number.
constexpr FontRow kFonts[] = {
    {.face = FontFace::kBold, .size = 22},
    {.face = FontFace::kBold, .size = 22, .outlined = true},
    {.face = FontFace::kBold, .size = 16, .outlined = true},
    {.face = FontFace::kBody, .size = 12, .grows = true, .hasPictures = true},
    {.face = FontFace::kBody, .size = 16, .grows = true, .hasPictures = true},
    {.face = FontFace::kBody, .size = 22, .grows = true, .hasPictures = true},
    {.face = FontFace::kBoldFixed, .size = 22, .grows = true},
};
// The rows of this table, 7, and not the 32 fonts that the glyph engine allows. It bounds every
// index into kFonts.
constexpr int kFontCount = std::size(kFonts);

// Holding the files keeps the fonts installed, so they stay here until Terminate.
struct Manager {
    bool initialized = false;
    PrintState state;
    std::vector<glyph::FontFilePtr> files;
};

/// The font files, read on a background worker while the rest of the start-up goes on. Holding them keeps them
/// installed until Initialize takes them.
struct ReadAhead {
    // While this job runs, the worker writes to the files below; they may be touched only after
    // waiting for it.
    platform::BackgroundJob job;
    std::vector<glyph::FontFilePtr> files;
};

// The job holds a reference to the files in this object, so the object must stay at its address.
ReadAhead& GetReadAhead() {
    static auto& readAhead = MakeImmortal<ReadAhead>();
    return readAhead;
}

Manager& GetManager() {
    static auto& manager = MakeImmortal<Manager>();
    return manager;
}

void InstallFontFiles(std::vector<glyph::FontFilePtr>& files) {
    for (const char* path : kFontFiles) {
        if (!FileExists(path))
            return;
        glyph::FontFilePtr file = glyph::InstallFont(path);
        // The number logged is the index of the refused file, since one entry was added for each
        // file before it.
        if (!file)
            return zel_log_misc(kLogCategory, "FONT[%d]の登録失敗\n", static_cast<int>(files.size()));
        zel_log_misc(kLogCategory, "%s nr_fonts=%d added.\n", path, glyph::CountFaces(*file));
        files.push_back(std::move(file));
    }
}

// Goes through LoadGlyphs because AddFont refuses font 0. That font has its ASCII from Create
// already, and characters that are present are skipped, so only the signs are new to it. Results
// are ignored: one font that fails does not keep the others from being made.
void RegisterFont(int font) {
    const FontRow& row = kFonts[font];
    FONT::LoadGlyphs(font, row.Spec(), std::string(FONT::kPrintableAscii).append(kSigns));
    for (const qz2d::PictureGlyph& picture : qz2d::GetPictureGlyphs())
        if (row.hasPictures && picture.size == row.size)
            FONT::RegisterPictureGlyph(font, picture.code, picture.coverage, picture.width, picture.height);
}

// Finds what the font lacks before it opens the face, so a text whose glyphs are all present costs
// only lookups.
void AddMissingGlyphs(int font, std::string_view text) {
    if (!InRange(font, 0, kFontCount) || !kFonts[font].grows)
        return;
    std::string missing;
    while (const auto code = qz2d::TakeCode(text))
        if (*code >= ' ' && !FONT::HasGlyph(font, *code))
            platform::AppendCharacter(missing, *code);
    if (!missing.empty())
        FONT::AddFont(font, kFonts[font].Spec(), missing);
}

// False means that there is no such texture, and Draw then prints the name as text. An existing
// texture counts as handled even when no sprite was given.
bool DrawPicture(const PrintState& state, std::string_view name) {
    if (!FindTexture(name))
        return false;
    if (CSprite* sprite = DrawSprite(name, state.x, state.y, 1, state.priority))
        sprite->AlignToAnchor(Anchor::Center, Anchor::Center);
    return true;
}

[[gnu::format(printf, 3, 0)]] void PrintV(int x, int y, const char* format, va_list arguments) {
    // A text is cut to 511 bytes and the closing null.
    char text[512] = "";
    std::vsnprintf(text, sizeof text, format, arguments);
    GetState().x = x;
    GetState().y = y;
    Draw(text);
}

void SetStyle(const ColorF& color, int font, std::uint32_t align) {
    GetState().color = color;
    GetState().font = font;
    SetAlign(align);
}

}  // namespace

void ReadFilesAhead() {
    ReadAhead& readAhead = GetReadAhead();
    if (readAhead.job || GetManager().initialized)
        return;
    // The files are captured by reference and the worker adds to them without a lock, which holds
    // because Initialize waits for the job before it clears them.
    readAhead.job = GetBackgroundWorkerPool().Post([&files = readAhead.files] {
        for (const char* path : kFontFiles)
            if (FileExists(path))
                files.push_back(glyph::InstallFont(path));
    });
}

void Initialize() {
    Manager& manager = GetManager();
    if (manager.initialized)
        return;
    manager = {};
    // Set before the fonts are made, so a start whose fonts failed is not tried again until
    // Terminate has run.
    manager.initialized = true;
    ReadAhead& readAhead = GetReadAhead();
    if (readAhead.job)
        readAhead.job->Wait();
    // Must come before the read-ahead is cleared: its handles keep the files installed until the
    // manager has its own.
    InstallFontFiles(manager.files);
    readAhead = {};
    // A failure is not fatal. The start goes on, and without a page the registrations below simply
    // answer Failed.
    if (FONT::Create(kFonts[kDefaultFont].face, kFonts[kDefaultFont].size) != FONT::Result::Ok)
        zel_log_warning(kLogCategory, "The fonts cannot be read; no text will be shown.");
    for (int font = 0; font < kFontCount; ++font)
        RegisterFont(font);
}

// Resets the print state to its defaults as well, and clears the flag without which Draw does
// nothing. Initialize may be called again afterwards.
void Terminate() {
    FONT::Release();
    GetManager() = {};
}

PrintState& GetState() {
    return GetManager().state;
}

void SetAlign(std::uint32_t bits) {
    // A group with all its bits set contradicts itself and becomes 0. For a mask of binary 11,
    // bits 01 stay 01, while 11 gives 0.
    const auto within = [bits](std::uint32_t mask) { return (bits & mask) == mask ? 0 : bits & mask; };
    GetState().hAlign = within(TextAlign::kHorizontalMask);
    GetState().vAlign = within(TextAlign::kVerticalMask);
}

void PrepareGlyphs(int font, std::string_view text) {
    // Reads only the constant table and not the manager, which is what lets other threads call
    // this.
    if (InRange(font, 0, kFontCount) && kFonts[font].grows)
        FONT::PrepareGlyphs(kFonts[font].Spec(), text);
}

void AddGlyphs(int font, std::string_view text) {
    AddMissingGlyphs(font, text);
}

void Draw(std::string_view text) {
    const PrintState& state = GetState();
    if (!GetManager().initialized || !state.enabled || (state.font == kPictureFont && DrawPicture(state, text)))
        return;
    // Reached with the picture font only when no picture has that name.
    const int font = state.font == kPictureFont ? kDefaultFont : state.font;
    AddMissingGlyphs(font, text);
    // Smoothing is on only for scaled text: a scale of 1 by 1 keeps the texels sharp, while 1.5 by
    // 1 turns it on.
    FONT::Print(font, state.x, state.y, text, state.priority,
                {.color = state.color,
                 .hAlign = TextAlign::Horizontal(state.hAlign),
                 .vAlign = TextAlign::Vertical(state.vAlign),
                 .scaleX = state.scaleX,
                 .scaleY = state.scaleY,
                 .clip = state.clip,
                 .smooth = !platform::NearlyEqual(state.scaleX, 1.0f) || !platform::NearlyEqual(state.scaleY, 1.0f),
                 .spacing = state.spacing});
}

float MeasureText(int font, std::string_view text) {
    // Needed before measuring, since a character without a glyph would count as having no width.
    AddMissingGlyphs(font, text);
    return FONT::MeasureText(text, font);
}

void Print(int x, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    PrintV(x, y, format, arguments);
    va_end(arguments);
}

void PrintColor(int x, int y, const ColorF& color, const char* format, ...) {
    GetState().color = color;
    va_list arguments;
    va_start(arguments, format);
    PrintV(x, y, format, arguments);
    va_end(arguments);
}

void PrintFont(int x, int y, const ColorF& color, int font, const char* format, ...) {
    // Passes the present alignment back in, so that only colour and font change.
    SetStyle(color, font, GetState().hAlign | GetState().vAlign);
    va_list arguments;
    va_start(arguments, format);
    PrintV(x, y, format, arguments);
    va_end(arguments);
}

void PrintEx(int x, int y, const ColorF& color, int font, std::uint32_t align, const char* format, ...) {
    SetStyle(color, font, align);
    va_list arguments;
    va_start(arguments, format);
    PrintV(x, y, format, arguments);
    va_end(arguments);
}

void PrintExPriority(int x, int y, const ColorF& color, int font, std::uint32_t align, Priority priority,
                     const char* format, ...) {
    SetStyle(color, font, align);
    // Stays in the state: later calls print at this priority until it is set again.
    GetState().priority = priority;
    va_list arguments;
    va_start(arguments, format);
    PrintV(x, y, format, arguments);
    va_end(arguments);
}

}  // namespace FontManager
