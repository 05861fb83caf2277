/*
 * Walks the node tree of a character and makes a JSON model, one texture and an icon from it. A
 * node with a box has its shapes drawn into the shared texture and becomes a strip of triangles;
 * its bindings tell how parameters move or bend that strip. RigBuilder carries the packing
 * position, the nodes and the shapes of the icon through the walk, and the icon is drawn once the
 * walk is over.
 */
#include "tools/content/characters/rig.h"

#include <algorithm>
#include <cmath>

#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr int kTextureSize = 1024;
// Empty pixels between neighbours, so that smooth sampling at the edge of one picture does not
// pick up the next.
constexpr int kGutter = 8;
constexpr int kIconSize = 256;

// Pairs an attribute of a binding with its member in the model. A bend is not among them, as it
// becomes offsets of vertices instead of one number for each key.
constexpr std::pair<const char*, const char*> kChannels[] = {
    {"x", "X"},       {"y", "Y"},       {"angle", "Angle"},     {"order", "Order"},
    {"sx", "ScaleX"}, {"sy", "ScaleY"}, {"opacity", "Opacity"},
};

std::vector<double> ReadExactly(const Element& element, std::string_view attribute, std::size_t count) {
    const std::vector<double> numbers = RequireNumbers(element, attribute);
    if (numbers.size() != count)
        element.Fail(std::string(attribute) + " needs " + std::to_string(count) + " numbers");
    return numbers;
}

// Good for one Build, since the texture, the nodes and the icon shapes pile up in it.
class RigBuilder {
public:
    RigBuilder(const Element& character, const Element& variant) : m_character(character), m_variant(variant) {}

    Rig Build() {
        JsonValue::Array parameters;
        for (const Element& child : m_character.children) {
            if (child.tag == "node")
                AddNode(child, nullptr);
            if (child.tag != "parameter")
                continue;
            const auto range = ReadExactly(child, "range", 2);
            // One element can declare several parameters, which then share its range and default.
            for (const std::string& id : Words(child.Get("ids")))
                parameters.push_back(JsonValue::MakeObject(
                    {{"Id", id}, {"Min", range[0]}, {"Max", range[1]}, {"Default", child.Number("default", 0)}}));
        }
        // The icon can only be drawn here, when the walk has gathered the shapes of the nodes.
        return {JsonValue::MakeObject({{"CanvasHeight", m_character.Number("canvas")},
                                       {"Parameters", JsonValue::MakeArray(parameters)},
                                       {"Nodes", JsonValue::MakeArray(m_nodes)}}),
                m_texture, Draw(m_iconShapes, m_character.Get("icon"), kIconSize, kIconSize)};
    }

private:
    Bitmap Draw(std::string shapes, const std::string& box, int width, int height) const {
        // With an attribute body="#f00" the text {body} in a shape becomes #f00. The shapes come
        // in by value, so the caller's text keeps its placeholders.
        for (const auto& [name, value] : m_variant.attributes)
            shapes = ReplaceAll(shapes, "{" + name + "}", value);
        return RasterizeSvg(
            "<svg xmlns='http://www.w3.org/2000/svg' stroke-linejoin='round' stroke-linecap='round' viewBox='" + box +
                "'>" + shapes + "</svg>",
            width, height);
    }

    /// Packs in rows, in the order of the source.
    PixelRect Store(const Element& source, const Bitmap& picture) {
        // Begins a new row when the picture does not fit beside the last one: at x = 800 a width
        // of 300 would reach 1100. The new row lies a gutter below the tallest picture of the old
        // one.
        if (m_next.x + picture.width > kTextureSize)
            m_next = {0, m_next.y + m_next.height + kGutter};
        const PixelRect place = {m_next.x, m_next.y, picture.width, picture.height};
        // Checked after the change of row and before the copying, so no pixel is written outside
        // the texture. A picture wider than the texture ends here too.
        if (place.width > kTextureSize || place.y + place.height > kTextureSize)
            source.Fail("the texture is full");
        for (int y = 0; y < place.height; ++y) {
            for (int x = 0; x < place.width; ++x)
                m_texture.At(place.x + x, place.y + y) = picture.At(x, y);
        }
        // May point past the right edge; the next call then moves on to a new row.
        m_next.x += place.width + kGutter;
        m_next.height = std::max(m_next.height, place.height);
        return place;
    }

    /// A strip of rows, so that it can bend. Gives the height of each vertex.
    std::vector<double> AddMesh(const Element& source, JsonValue::Object& node) {
        constexpr int kRows = 6;
        std::string shapes;
        // Nested nodes draw themselves and bindings are not shapes. Anything else is handed on as
        // SVG.
        for (const Element& child : source.children) {
            if (child.tag != "node" && child.tag != "bind")
                shapes += WriteXml(child);
        }
        // With icon="0" the shapes stay out of the icon but are still part of the texture. Nodes
        // without a box never get here, so they add nothing to the icon.
        if (source.Number("icon", 1) != 0)
            m_iconShapes += shapes;
        const auto box = ReadExactly(source, "box", 4);
        // The sides are cut to whole pixels below, so a side under 1 would leave a picture without
        // pixels.
        if (box[2] < 1 || box[3] < 1)
            source.Fail("the box is empty");
        const PixelRect place =
            Store(source, Draw(shapes, source.Get("box"), static_cast<int>(box[2]), static_cast<int>(box[3])));

        // Each of the 7 levels has a left and a right vertex, 14 in all. The heights are kept for
        // each vertex, not each level, so that the offsets of a bend line up with the vertices.
        std::vector<double> vertices, indices, heights;
        for (int row = 0; row <= kRows; ++row) {
            const double down = 1.0 * row / kRows;
            for (const int side : {0, 1}) {
                heights.push_back(box[1] + box[3] * down);
                // Position, then texture coordinates. The vertical one is flipped, as pixel rows
                // count down from the top: for a picture 60 high at the top of the texture, the
                // middle level gets 1 - 30 / 1024.
                vertices.insert(vertices.end(), {box[0] + box[2] * side, heights.back(),
                                                 1.0 * (place.x + place.width * side) / kTextureSize,
                                                 1 - (place.y + place.height * down) / kTextureSize});
            }
            // Two triangles join a level to the one below: 0 1 2 and 1 3 2 for the first. The last
            // level has none below it, hence 6 pairs.
            if (const double first = 2 * row; row < kRows)
                indices.insert(indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
        }
        node["Vertices"] = ToJson(vertices);
        node["Indices"] = ToJson(indices);
        return heights;
    }

    static JsonValue ReadBinding(const Element& bind, const std::vector<double>& heights, double pivotY) {
        bind.Allow({"to keys x y angle order sx sy opacity bend"});
        const auto keys = RequireNumbers(bind, "keys");
        JsonValue::Object binding = {{"Parameter", bind.Get("to")}, {"Keys", ToJson(keys)}};
        for (const auto& [attribute, member] : kChannels) {
            if (bind.Has(attribute))
                binding[member] = ToJson(ReadExactly(bind, attribute, keys.size()));
        }
        if (bind.Has("bend")) {
            // Starts at 1 to keep the division below from being by zero when the vertices lie
            // level with the pivot.
            double reach = 1;
            for (const double y : heights)
                reach = std::max(reach, std::abs(y - pivotY));
            JsonValue::Array forms;
            for (const double bend : ReadExactly(bind, "bend", keys.size())) {
                std::vector<double> offsets;
                // Moves a vertex sideways by the square of its distance from the pivot. With a
                // reach of 60 and a bend of 8, a vertex 60 away moves by 8, one 30 away by 2, and
                // one at the pivot stays. The sign of the distance is lost, so both ends bend to
                // the same side.
                for (const double y : heights)
                    offsets.insert(offsets.end(), {bend * std::pow((y - pivotY) / reach, 2), 0});
                forms.push_back(ToJson(offsets));
            }
            binding["Offsets"] = JsonValue::MakeArray(forms);
        }
        return JsonValue::MakeObject(binding);
    }

    // A node at the top has no parent. The pointer leads into the character's own tree, which
    // stays unchanged during the walk.
    void AddNode(const Element& source, const Element* parent) {
        source.Allow({"id pivot box part order inside outside icon"});
        const auto pivot = source.Has("pivot") ? ReadExactly(source, "pivot", 2) : std::vector<double>(2);
        JsonValue::Object node = {{"Id", source.Get("id")},
                                  {"PivotX", pivot[0]},
                                  {"PivotY", pivot[1]},
                                  {"Part", source.Get("part", "")},
                                  {"Order", source.Number("order", 0)},
                                  {"Masks", ToJson(Words(source.Get("inside", source.Get("outside", ""))))},
                                  {"InvertedMask", source.Has("outside")}};
        if (parent)
            node["Parent"] = parent->Get("id");
        // Comes before the bindings, since a bend needs the heights. A node without a box has none
        // and serves to move its children.
        const auto heights = source.Has("box") ? AddMesh(source, node) : std::vector<double>();
        JsonValue::Array bindings;
        for (const Element& child : source.children) {
            if (child.tag == "bind")
                bindings.push_back(ReadBinding(child, heights, pivot[1]));
        }
        node["Bindings"] = JsonValue::MakeArray(bindings);
        // Added before its children are visited, so a parent comes ahead of them in the list.
        m_nodes.push_back(JsonValue::MakeObject(node));
        for (const Element& child : source.children) {
            if (child.tag == "node")
                AddNode(child, &source);
        }
    }

    const Element& m_character;
    const Element& m_variant;
    JsonValue::Array m_nodes;
    Bitmap m_texture{kTextureSize, kTextureSize};
    PixelRect m_next;  ///< Its height is that of the row so far.
    std::string m_iconShapes;
};

}  // namespace

Rig BuildRig(const Element& character, const Element& variant) {
    return RigBuilder(character, variant).Build();
}

std::vector<double> RequireNumbers(const Element& element, std::string_view attribute) {
    std::vector<double> numbers;
    for (const std::string& word : Words(element.Get(attribute)))
        numbers.push_back(ParseNumber(word, element.where));
    return numbers;
}

JsonValue ToJson(const std::vector<double>& numbers) {
    return JsonValue::MakeArray({numbers.begin(), numbers.end()});
}

JsonValue ToJson(const std::vector<std::string>& texts) {
    return JsonValue::MakeArray({texts.begin(), texts.end()});
}

}  // namespace content
