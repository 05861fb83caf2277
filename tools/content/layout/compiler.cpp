/*
 * Turns symbol and image declarations into the symbols, pictures and filters of a draft.
 * CompileAll walks the declarations, while Symbol and Image compile one on demand and remember its
 * index, so a declaration may be used before its own turn comes. Below them CompileChildren and
 * CompileElement call each other down the tree: a Stage carries timeline, size and pixel density
 * downwards, and items come back up with stances relative to their parent. Declarations in
 * progress are kept in m_underWay, which turns a cycle into an error instead of endless recursion.
 */
#include "tools/content/layout/compiler.h"

#include <algorithm>
#include <limits>
#include <numbers>

#include "tools/content/frame/text.h"
#include "tools/content/layout/caption.h"
#include "tools/content/layout/choice.h"
#include "tools/content/layout/drawing.h"
#include "tools/content/layout/filter.h"
#include "tools/content/layout/motion.h"
#include "tools/content/raster/painter.h"
#include "tools/content/raster/slices.h"

namespace content {
namespace {

using format::Channel;

// CompileContent strips these from an element before it builds its cache key. An attribute that
// changes the drawn pixels therefore belongs in kOwnAttributes, or two different drawings would
// share one entry.
constexpr std::string_view kCommonAttributes =
    "name box at size pivot scale rotate color alpha glow blend filter fit anim show hide timeline";
constexpr Choice<std::string_view> kOwnAttributes[] = {
    {"clip", "use image flow align"},
    {"text", kCaptionAttributes},
    {"svg", "viewBox density"},
    {"mask", "points invert"},
};

constexpr Choice<format::Blend> kBlends[] = {{"normal", format::Blend::Normal},
                                             {"add", format::Blend::Add},
                                             {"multiply", format::Blend::Multiply},
                                             {"subtract", format::Blend::Subtract},
                                             {"lighten", format::Blend::Lighten}};
constexpr Choice<format::Fit> kFits[] = {{"center", format::Fit::Center},
                                         {"left", format::Fit::Left},
                                         {"right", format::Fit::Right},
                                         {"stretch", format::Fit::Stretch},
                                         {"natural", format::Fit::Natural}};
constexpr Choice<bool> kOwnPage[] = {{"shared", false}, {"own", true}};

void CheckAttributes(const Element& element) {
    const auto own = std::ranges::find(kOwnAttributes, element.tag, &Choice<std::string_view>::word);
    if (own == std::end(kOwnAttributes))
        element.Fail("<" + element.tag + "> is neither a template nor one of clip, text, svg and mask");
    element.Allow({kCommonAttributes, own->value});
    if (element.tag != "text" && !element.text.empty())
        element.Fail("\"" + element.text + "\" stands outside a <text>");
    // A clip that shows a symbol or an image takes its content from there, so it may not have
    // children as well.
    const bool holdsChildren =
        element.tag == "svg" || (element.tag == "clip" && !element.Has("use") && !element.Has("image"));
    if (!holdsChildren && !element.children.empty())
        element.Fail("this <" + element.tag + "> cannot hold other elements");
}

Size DeclaredSize(const Element& declaration) {
    return ReadBox(declaration, kScreenSize).inner;
}

int PixelCount(float length, float density) {
    return std::max(1, static_cast<int>(std::lround(length * density)));
}

void Shift(std::span<Item> items, Point offset) {
    for (Item& item : items)
        item.stance.PutInside(Stance::At(offset));
}

/// The left and right edge of the items at rest.
std::pair<float, float> Extent(std::span<const Item> items) {
    // The limits start inside out so that the first edge replaces both. Without items they would
    // come back that way, so the caller checks for an empty list first.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const Item& item : items) {
        // Both ends of the line at half height are tried, since a negative scale or a rotation can
        // put the right end on the left.
        for (const float x : {0.0f, item.placement.width}) {
            const float edge = Affine::Of(item.stance.rest)({x, item.placement.height / 2}).x;
            left = std::min(left, edge);
            right = std::max(right, edge);
        }
    }
    return {left, right};
}

/// Names the place of the element in an error from below, which knows none.
template <typename Work>
auto Blaming(const Element& element, Work work) {
    try {
        return work();
    } catch (const SourceError&) {
        // It already names a place, closer to the cause than this element, and is passed on
        // unchanged.
        throw;
    } catch (const std::runtime_error& error) {
        element.Fail(error.what());
    }
}

}  // namespace

// Declarations are known by their address in m_compiled and m_underWay, so the elements must stay
// where they are while the compiler works.
Compiler::Compiler(std::span<const Element> declarations, Library& library)
    : m_declarations(declarations), m_library(library) {}

// Finds the first declaration with this tag and name. If symbol a uses b and b uses a, the second
// lookup of a comes while a is still in m_underWay and fails at the element that asked for it.
const Element& Compiler::Declaration(const std::string& tag, const std::string& name, const Location& user) const {
    const auto found = std::ranges::find_if(
        m_declarations, [&](const Element& element) { return element.tag == tag && element.Get("name") == name; });
    if (found == m_declarations.end())
        throw SourceError(user, "this package has no " + tag + " " + name);
    if (m_underWay.contains(&*found))
        throw SourceError(user, "the " + tag + " " + name + " contains itself");
    return *found;
}

int Compiler::Symbol(const std::string& name, const Location& user) {
    const Element& declaration = Declaration("symbol", name, user);
    if (!m_compiled.contains(&declaration)) {
        declaration.Allow({"name size timeline origin flow align anim"});
        m_underWay.insert(&declaration);
        // The result is shared by all uses of the symbol, so it is compiled at density 1 whatever
        // the zoom of the use that happens to come first.
        format::Symbol symbol = CompileSymbol(declaration, 1);
        m_underWay.erase(&declaration);
        symbol.name = name;
        m_compiled[&declaration] = m_draft.Add(std::move(symbol));
    }
    return m_compiled[&declaration];
}

// Compiled once, like a symbol, but not entered in m_underWay here: Flatten does that in the
// compiler it makes for the parts.
int Compiler::Image(const std::string& name, const Location& user) {
    const Element& declaration = Declaration("image", name, user);
    if (!m_compiled.contains(&declaration))
        m_compiled[&declaration] = m_draft.Add({name, Flatten(declaration), Choose(declaration, "page", kOwnPage)});
    return m_compiled[&declaration];
}

void Compiler::CompileAll() {
    for (const Element& element : m_declarations) {
        if (element.tag != "symbol" && element.tag != "image")
            element.Fail("<" + element.tag + "> belongs inside a <symbol> or an <image>");
        const std::string& name = element.Get("name");
        // The lookup returns the first match, so getting another element than this one means that
        // the name is taken. A symbol and an image may share a name, since the tag is compared
        // too.
        if (const Element& first = Declaration(element.tag, name, element.where); &first != &element)
            element.Fail("the " + element.tag + " " + name + " is declared already at " + first.where.Text());
        if (element.tag == "symbol")
            Symbol(name, element.where);
        else
            Image(name, element.where);
    }
}

Bitmap Compiler::Flatten(const Element& image, float density) const {
    image.Allow({"name size page flow align"});
    if (!image.Has("size"))
        image.Fail("an <image> needs a size");
    // Its parts are compiled into a draft of their own, so that they take no room in the package.
    Compiler parts(m_declarations, m_library);
    // The nested compiler inherits the declarations in progress and adds this image, so a cycle is
    // also found when it runs through several images, each with a compiler of its own.
    parts.m_underWay = m_underWay;
    parts.m_underWay.insert(&image);
    const int symbol = parts.m_draft.Add(parts.CompileSymbol(image, density));
    if (!parts.m_draft.Filters().empty())
        image.Fail("an <image> is painted once, so a filter in it would be lost; filter its use instead");

    const Size size = DeclaredSize(image);
    Bitmap bitmap =
        Blaming(image, [&] { return Bitmap(PixelCount(size.width, density), PixelCount(size.height, density)); });
    // The matrix scales units to pixels, in step with the bitmap: a size of 10 by 20 at density 2
    // is painted on 20 by 40 pixels.
    PaintSymbol(parts.m_draft, symbol, {.a = density, .d = density}, {}, bitmap);
    return bitmap;
}

// Builds the content of a symbol, and also that of an image for Flatten. The animation of the
// whole is applied before the origin, because its pivot is measured in the declared size with the
// corner at 0, 0.
format::Symbol Compiler::CompileSymbol(const Element& declaration, float density) {
    const Timeline timeline(declaration.Get("timeline", ""), declaration.where);
    const Size size = DeclaredSize(declaration);
    Items items = CompileChildren(declaration, {timeline, size, density});
    if (declaration.Has("anim")) {
        const Stance whole = ReadStance(declaration, ReadBox(declaration, kScreenSize), timeline);
        for (Item& item : items)
            item.stance.PutInside(whole);
    }
    if (declaration.Has("origin")) {
        const Point origin = ReadPoint(declaration, "origin", size);
        // Moves the origin to 0, 0: with a size of 100 by 100 and origin "center", everything
        // shifts by -50, -50.
        Shift(items, {-origin.x, -origin.y});
    }
    return MakeSymbol(items, timeline, size);
}

Compiler::Items Compiler::CompileChildren(const Element& parent, const Stage& stage) {
    const bool flows = parent.Has("flow");
    const auto gap = static_cast<float>(parent.Number("flow", 0));
    float next = 0;
    Items items;
    std::vector<std::size_t> masks;
    for (const Element& child : parent.children) {
        // In a flow, next is where the left edge of the following child goes. With a gap of 10 and
        // widths of 30 and 20, the children start at 0 and 40, and next ends at 70. A child
        // without items takes no gap.
        Items own = CompileElement(child, stage);
        if (flows && !own.empty()) {
            const auto [left, right] = Extent(own);
            Shift(own, {std::round(next - left), 0});
            next += right - left + gap;
        }
        // Taken before the move below, so the size is the index that the mask is about to get.
        if (child.tag == "mask")
            masks.push_back(items.size());
        std::ranges::move(own, std::back_inserter(items));
    }
    // The last gap is added back, as nothing follows it. In the example above a stage 100 wide has
    // 100 - 70 + 10 = 40 to spare, and "center" shifts the row by 20.
    if (flows)
        Shift(items, {std::round((stage.size.width - next + gap) * Choose(parent, "align", kHorizontalShares)), 0});
    // A mask covers all items after it in the same parent, a count that is known only now: at
    // index 1 of 5 items it masks 3. The count stays right when a group's items are spliced into
    // its parent, since they stay together.
    for (const std::size_t mask : masks) {
        items[mask].placement.masks = static_cast<int>(items.size() - mask - 1);
        if (items[mask].placement.masks == 0)
            parent.Fail("a <mask> in here has nothing after it to mask");
    }
    return items;
}

// A symbol keeps its declared size inside a box and is scaled to it, but an image with a box takes
// the box as its own size. In a box of 100 by 100, a symbol of 50 by 50 gets scale 2, while an
// image of that size gets a placement of 100 by 100 at scale 1.
Box Compiler::ReadElementBox(const Element& element, Size parent) const {
    std::optional<Size> natural;
    if (element.Has("use"))
        natural = DeclaredSize(Declaration("symbol", element.Get("use"), element.where));
    else if (element.Has("image") && !element.Has("box"))
        natural = DeclaredSize(Declaration("image", element.Get("image"), element.where));
    return ReadBox(element, parent, natural);
}

Compiler::Items Compiler::CompileElement(const Element& element, const Stage& stage) {
    CheckAttributes(element);
    const Box box = ReadElementBox(element, stage.size);
    // The larger of the two ratios, so that text and drawings have enough pixels on the axis that
    // is stretched more: an inner 100 by 100 shown at 200 by 100 gives 2.
    const float zoom = std::max(box.outer.width / box.inner.width, box.outer.height / box.inner.height);
    // Read before the item is built: g++ 12 frees the strings of an aggregate twice when one of its parts throws.
    auto stance = ReadStance(element, box, stage.timeline);
    Item item{{.name = element.Get("name", ""),
               .width = box.inner.width,
               .height = box.inner.height,
               .fit = Choose(element, "fit", kFits),
               .blend = Choose(element, "blend", kBlends)},
              std::move(stance)};
    format::Placement& placement = item.placement;
    const std::optional<format::Filter> filter = ReadFilter(element);
    if (filter)
        placement.filter = m_draft.Add(*filter);

    if (element.tag == "mask") {
        placement.content = format::Content::Fill;
        placement.outline = ReadNumbers(element, "points");
        placement.maskInverted = element.Number("invert", 0) != 0;
        if (constexpr std::size_t kTriangle = 6;
            element.Has("points") && (placement.outline.size() % 2 != 0 || placement.outline.size() < kTriangle))
            element.Fail("points must be x and y of three or more corners");
    } else if (element.Has("use")) {
        placement.content = format::Content::Symbol;
        placement.index = Symbol(element.Get("use"), element.where);
    } else if (element.Has("image")) {
        placement.content = format::Content::Image;
        placement.index = Image(element.Get("image"), element.where);
    } else if (placement.name.empty() && !element.Has("timeline") && !filter) {
        // A mere group: its parts go straight into the parent, so it adds nothing to clip paths
        // and they follow the parent's timeline.
        Items parts = CompileContent(element, {stage.timeline, box.inner, stage.density * zoom});
        for (Item& part : parts) {
            part.stance.PutInside(item.stance);
            // A part's own blend wins; the group's applies just to parts that are left at normal.
            if (part.placement.blend == format::Blend::Normal)
                part.placement.blend = placement.blend;
        }
        return parts;
    } else {
        // The content runs on a timeline of its own, while the stance read above follows the
        // parent's, so the element moves with its surroundings whatever its inside does.
        const Timeline timeline(element.Get("timeline", ""), element.where);
        const Items parts = CompileContent(element, {timeline, box.inner, stage.density * zoom});
        // An empty element without a timeline gets no symbol, yet its item is still returned with
        // its name, size and stance.
        if (!parts.empty() || element.Has("timeline")) {
            placement.content = format::Content::Symbol;
            placement.index = m_draft.Add(MakeSymbol(parts, timeline, box.inner));
        }
    }
    return {item};
}

// Text and drawings are cached, so repeated ones share their pictures. What is cached must not
// depend on the stage's timeline, which is not part of the key.
Compiler::Items Compiler::CompileContent(const Element& element, const Stage& stage) {
    if (element.tag == "clip")
        return CompileChildren(element, stage);

    // The common attributes act on the placement around the content, not on the content itself.
    // Two captions that differ just in place or color therefore end up with the same key.
    Element look = element;
    for (const std::string& name : Words(kCommonAttributes))
        look.Remove(name);
    std::string key = WriteXml(look);
    // The same markup is wrapped or rasterized differently at another size or density, so these
    // numbers belong to the key.
    for (const float number : {stage.size.width, stage.size.height, stage.density})
        key += " " + FormatNumber(number);
    if (!m_drawn.contains(key)) {
        m_drawn[key] = Blaming(element, [&] {
            return element.tag == "text" ? CompileCaption(element, stage) : CompileDrawing(element, stage);
        });
    }
    return m_drawn[key];
}

// Each line becomes a picture of its own, already cut to its ink, at the area that SetCaption
// gives in units of the stage.
Compiler::Items Compiler::CompileCaption(const Element& text, const Stage& stage) {
    Items items;
    for (CaptionLine& line : SetCaption(text, stage.size, stage.density))
        items.push_back(PictureItem(m_draft.Add({.bitmap = std::move(line.bitmap)}), line.area));
    return items;
}

Compiler::Items Compiler::CompileDrawing(const Element& svg, const Stage& stage) {
    const float density = stage.density * static_cast<float>(svg.Number("density", 1));
    const Bitmap drawing = RasterizeSvg(DrawingDocument(svg, stage.size, m_library),
                                        PixelCount(stage.size.width, density), PixelCount(stage.size.height, density));
    // Units per pixel come from the real bitmap, because PixelCount rounds: a width of 10.4 drawn
    // on 10 pixels gives 1.04 each, and the pieces still span the full width.
    const float xUnit = stage.size.width / drawing.width, yUnit = stage.size.height / drawing.height;
    Items items;
    // Sizes are taken between edges, so that a piece ends exactly where the next one begins.
    const auto place = [&](int picture, const PixelRect& area) {
        const float left = area.x * xUnit, top = area.y * yUnit;
        items.push_back(PictureItem(
            picture, {left, top, (area.x + area.width) * xUnit - left, (area.y + area.height) * yUnit - top}));
    };
    for (auto& [bitmap, area, windows] : CutIntoSlices(drawing, xUnit * yUnit)) {
        const int whole = m_draft.Add({.bitmap = std::move(bitmap)});
        if (windows.empty())
            place(whole, area);
        // When a slice has windows, only these are placed. Each is a picture that refers to a part
        // of the whole bitmap, and its position counts from the corner of the slice.
        for (const PixelRect& window : windows) {
            place(m_draft.Add({.within = whole, .window = window}),
                  {area.x + window.x, area.y + window.y, window.width, window.height});
        }
    }
    if (items.size() <= 1)
        return items;
    // Slices move as one clip: that takes one set of keys and opens no cracks between them.
    return {{{.content = format::Content::Symbol,
              .index = m_draft.Add(MakeSymbol(items, Timeline("", svg.where), stage.size)),
              .width = stage.size.width,
              .height = stage.size.height}}};
}

// X and Y say where the pivot lands in the parent, and the pivot itself is in inner units. For box
// "10 20 200 100", size "100 50" and the default pivot, the pivot is 50, 25 and the zoom 2, which
// puts X at 10 + 100 = 110 and Y at 20 + 50 = 70.
Stance Compiler::ReadStance(const Element& element, const Box& box, const Timeline& timeline) {
    const Point pivot = ReadPoint(element, "pivot", box.inner);
    const float xZoom = box.outer.width / box.inner.width, yZoom = box.outer.height / box.inner.height;
    const std::vector<float> scale = ReadNumbers(element, "scale");
    const Color color = element.Has("color") ? m_library.GetColor(element.Get("color"), element.where) : Color{};

    format::Pose rest;
    rest[Channel::X] = box.outer.x + pivot.x * xZoom;
    rest[Channel::Y] = box.outer.y + pivot.y * yZoom;
    rest[Channel::PivotX] = pivot.x;
    rest[Channel::PivotY] = pivot.y;
    // One number scales both axes, as it is both front and back; "2 1" doubles the width alone. It
    // multiplies the zoom from the box and leaves the pivot in place.
    rest[Channel::ScaleX] = xZoom * (scale.empty() ? 1 : scale.front());
    rest[Channel::ScaleY] = yZoom * (scale.empty() ? 1 : scale.back());
    rest[Channel::Rotation] = static_cast<float>(element.Number("rotate", 0) * std::numbers::pi / 180);
    rest[Channel::Red] = color.red;
    rest[Channel::Green] = color.green;
    rest[Channel::Blue] = color.blue;
    // The alpha attribute multiplies the alpha of the color, so a color at 0.5 with alpha 0.5
    // rests at 0.25.
    rest[Channel::Alpha] = color.alpha * static_cast<float>(element.Number("alpha", 1));
    for (const Channel channel : {Channel::AddRed, Channel::AddGreen, Channel::AddBlue})
        rest[channel] = static_cast<float>(element.Number("glow", 0));
    return {rest, Animate(element, rest, timeline, m_library), ReadPresence(element, timeline)};
}

}  // namespace content
