/*
 * Renders layouts into one bitmap, either a sheet of named tiles or several symbols painted over
 * each other. DrawPreview builds a Previewer, which loads the layout through its own job and gives
 * the declarations and library to the compiler, and Draw then picks the mode from the request.
 * Symbols are looked up by index in the compiler's draft, so SizeOf and Paint both go through
 * IndexOf before they read one.
 */
#include "tools/content/preview/preview.h"

#include <algorithm>

#include "tools/content/frame/text.h"
#include "tools/content/graphics/packages.h"
#include "tools/content/layout/caption.h"
#include "tools/content/layout/compiler.h"
#include "tools/content/layout/layout.h"
#include "tools/content/raster/painter.h"

namespace content {
namespace {

constexpr std::uint32_t kGround = 0xFF121332;
constexpr std::uint32_t kSheetGround = 0xFF33343C;
/// Long enough for nested clips to have come in.
constexpr int kNestedAge = 60;

constexpr int kSheetWidth = 1800;
constexpr int kSheetGap = 12;
constexpr int kNameHeight = 22;
constexpr Size kLargestTile{880, 760};

struct Tile {
    std::string name;
    Bitmap bitmap;
};

// An existing path is taken as it is. Otherwise the folder under graphics/ wins over one of the
// same name directly under content/, and the first with layouts ends the search.
std::vector<std::string> FindFiles(const Sources& sources, std::string source) {
    if (constexpr std::string_view kRoot = "content/"; source.starts_with(kRoot))
        source.erase(0, kRoot.size());
    if (source.ends_with('/'))
        source.pop_back();
    if (sources.Exists(source))
        return {source};
    for (const std::string& folder : {"graphics/" + source, source}) {
        if (auto files = LayoutFiles(sources, folder); !files.empty())
            return files;
    }
    throw std::runtime_error("there are no layouts in content/graphics/" + source + " or content/" + source);
}

// The frame shown when the request names none: the label "loop" if there is one, else "in_end",
// else the first frame.
int RestingFrame(const format::Symbol& symbol) {
    for (const char* name : {"loop", "in_end"}) {
        if (const auto label = std::ranges::find(symbol.labels, name, &format::Label::name);
            label != symbol.labels.end())
            return label->frame;
    }
    return 0;
}

// Rounds up so that a partly covered last pixel is kept: a width of 101 at scale 0.5 gives 51.
Bitmap Canvas(Size size, float scale) {
    return {static_cast<int>(std::ceil(size.width * scale)), static_cast<int>(std::ceil(size.height * scale)), kGround};
}

// Works in two passes, because the sheet's size is known only when each tile has its place: the
// first sets the names and finds the corners, the second paints. With no tiles the sheet is just
// 12 by 12 pixels of ground.
Bitmap LayOutSheet(const std::vector<Tile>& tiles) {
    std::vector<std::pair<Bitmap, Point>> names;
    int x = kSheetGap, top = kSheetGap, bottom = top, right = x;
    for (const Tile& tile : tiles) {
        const Element caption{.tag = "text", .attributes = {{"font", "13"}}, .text = tile.name};
        CaptionLine name = SetCaption(caption, {kSheetWidth, kNameHeight}, 1).at(0);
        // The wider of picture and name sets the cell, so a long name does not run into the next
        // tile.
        const int width = std::max(tile.bitmap.width, name.bitmap.width);
        // A tile that would cross the sheet's width starts a new row below the lowest tile so far:
        // at x = 1000, a width of 900 makes 1900 and wraps. The second test leaves a tile that
        // already starts a row where it is, however wide, as wrapping would not help it.
        if (x + width > kSheetWidth && x > kSheetGap) {
            x = kSheetGap;
            top = bottom;
        }
        names.emplace_back(std::move(name.bitmap), Point{static_cast<float>(x), static_cast<float>(top)});
        x += width + kSheetGap;
        // x already includes the gap, which leaves a margin at the right edge.
        right = std::max(right, x);
        bottom = std::max(bottom, top + kNameHeight + tile.bitmap.height + kSheetGap);
    }
    Bitmap sheet(right, bottom, kSheetGround);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const auto& [name, corner] = names[i];
        PaintBitmap(name, {.tx = corner.x, .ty = corner.y + 2}, sheet);
        PaintBitmap(tiles[i].bitmap, {.tx = corner.x, .ty = corner.y + kNameHeight}, sheet);
    }
    return sheet;
}

class Previewer {
public:
    Previewer(const Sources& sources, const PreviewRequest& request)
        : m_request(request),
          m_job(sources),
          m_layout(m_job, FindFiles(sources, request.source), Purpose::Preview),
          m_compiler(m_layout.declarations, m_layout.library) {}

    Bitmap Draw() {
        std::vector<Tile> tiles;
        if (m_request.symbols.empty()) {
            m_compiler.CompileAll();
            for (const Element& element : m_layout.declarations)
                tiles.push_back(element.tag == "image" ? ImageTile(element) : SymbolTile(element.Get("name")));
        } else if (m_request.sideBySide) {
            for (const std::string& symbol : m_request.symbols)
                tiles.push_back(SymbolTile(symbol));
        } else {
            // The first symbol alone sets the canvas size. The symbols are painted in the order of
            // the request, so later ones lie on top.
            Bitmap canvas = Canvas(SizeOf(m_request.symbols[0]), m_request.scale);
            for (const std::string& symbol : m_request.symbols)
                Paint(symbol, m_request.scale, canvas);
            return canvas;
        }
        return LayOutSheet(tiles);
    }

private:
    // Drops the part that picks a frame: "NAME@in_end+5" looks up "NAME".
    int IndexOf(const std::string& symbol) { return m_compiler.Symbol(Split(symbol, '@')[0], {m_request.source}); }

    Size SizeOf(const std::string& name) {
        const int index = IndexOf(name);
        const format::Symbol& symbol = m_compiler.GetDraft().Symbols()[index];
        return {static_cast<float>(symbol.width), static_cast<float>(symbol.height)};
    }

    // Shrinks large tiles but never enlarges small ones: 1760 by 760 gives min(1, 0.5, 1) = 0.5.
    // The requested scale is applied on top, so a scale above 1 can still exceed kLargestTile.
    float TileScale(Size size) const {
        return m_request.scale * std::min({1.0f, kLargestTile.width / size.width, kLargestTile.height / size.height});
    }

    Tile SymbolTile(const std::string& symbol) {
        const Size size = SizeOf(symbol);
        Tile tile{symbol, Canvas(size, TileScale(size))};
        Paint(symbol, TileScale(size), tile.bitmap);
        return tile;
    }

    // An image has no frames to choose from. It is flattened at the tile's scale already, so it is
    // painted without a further one.
    Tile ImageTile(const Element& image) {
        const Size size = ReadBox(image, kScreenSize).inner;
        Tile tile{image.Get("name"), Canvas(size, TileScale(size))};
        PaintBitmap(m_compiler.Flatten(image, TileScale(size)), {}, tile.bitmap);
        return tile;
    }

    void Paint(const std::string& name, float scale, Bitmap& canvas) {
        const int index = IndexOf(name);
        const format::Symbol& symbol = m_compiler.GetDraft().Symbols()[index];
        const std::vector<std::string> parts = Split(name, '@');
        PaintOptions options{.frame = parts.size() > 1 ? FindFrame(symbol, parts[1]) : RestingFrame(symbol),
                             .nestedAge = kNestedAge,
                             .outlineNamedClips = m_request.outlineNamedClips};
        for (const std::string& moment : m_request.clipMoments)
            options.clipMoments[Split(moment, '=').front()] = Split(moment, '=').back();
        const Point origin = OriginOf(symbol.name);
        // The origin is in the symbol's own units and has to be scaled too: (100, 50) at scale 0.5
        // moves the drawing by (50, 25).
        PaintSymbol(m_compiler.GetDraft(), index, {scale, 0, 0, scale, origin.x * scale, origin.y * scale}, options,
                    canvas);
    }

    // Reads the origin from the declaration, with the symbol's size for ReadPoint to work with. A
    // symbol that declares none is painted from the canvas corner.
    Point OriginOf(const std::string& symbol) {
        for (const Element& element : m_layout.declarations) {
            if (element.tag == "symbol" && element.Get("name") == symbol && element.Has("origin"))
                return ReadPoint(element, "origin", SizeOf(symbol));
        }
        return {};
    }

    // Members are initialised in this order, which must stay: the layout is read through the job,
    // and the compiler is built from the layout. The request is only referred to, so it has to
    // outlive the Previewer.
    const PreviewRequest& m_request;
    Job m_job;
    Layout m_layout;
    Compiler m_compiler;
};

}  // namespace

Bitmap DrawPreview(const Sources& sources, const PreviewRequest& request) {
    return Previewer(sources, request).Draw();
}

}  // namespace content
