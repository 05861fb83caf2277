/*
 * Reads the layout attributes of an element into floats: a box within its parent, a point within a
 * size, or a plain list of numbers. ReadBox settles the outer and inner size first, because
 * centring a corner needs the outer one. Malformed fields end in the element's Fail or in
 * ParseNumber, which is given the element's location.
 */
#include "tools/content/layout/box.h"

#include "tools/content/frame/text.h"

namespace content {
namespace {

// The form serves both as the expected field count and as the wording of the error, so "x y"
// demands exactly two words.
std::vector<std::string> Fields(const Element& element, std::string_view attribute, std::string_view form) {
    std::vector<std::string> fields = Words(element.Get(attribute));
    if (fields.size() != Words(form).size())
        element.Fail(std::string(attribute) + " must be \"" + std::string(form) + "\"");
    return fields;
}

Size ParseSize(const Element& element, const std::string& width, const std::string& height) {
    const Size size{static_cast<float>(ParseNumber(width, element.where)),
                    static_cast<float>(ParseNumber(height, element.where))};
    if (size.width <= 0 || size.height <= 0)
        element.Fail("the size " + width + " by " + height + " is empty");
    return size;
}

float ParseCoordinate(const Element& element, const std::string& field, float centre) {
    return field == kCentred ? centre : static_cast<float>(ParseNumber(field, element.where));
}

}  // namespace

// A later attribute overrides an earlier one: size sets the inner size, box sets corner and outer
// size, and at replaces the corner alone. In a parent of 100 by 50, size "40 20" with at "c 5"
// gives x = floor(60 / 2) = 30 and y = 5.
Box ReadBox(const Element& element, Size parent, std::optional<Size> natural) {
    if (element.Has("size")) {
        const auto fields = Fields(element, "size", "width height");
        natural = ParseSize(element, fields[0], fields[1]);
    }
    Size outer = natural.value_or(parent);
    std::vector<std::string> corner{"0", "0"};
    if (element.Has("box")) {
        corner = Fields(element, "box", "x y width height");
        outer = ParseSize(element, corner[2], corner[3]);
    }
    if (element.Has("at"))
        corner = Fields(element, "at", "x y");
    // Centring keeps to whole pixels, which keeps pictures sharp.
    return {{ParseCoordinate(element, corner[0], std::floor((parent.width - outer.width) / 2)),
             ParseCoordinate(element, corner[1], std::floor((parent.height - outer.height) / 2)), outer.width,
             outer.height},
            natural.value_or(outer)};
}

Point ReadPoint(const Element& element, std::string_view attribute, Size within) {
    Point point{within.width / 2, within.height / 2};
    const std::vector<std::string> words = Words(element.Get(attribute, ""));
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "left" || word == "right") {
            point.x = word == "left" ? 0 : within.width;
        } else if (word == "top" || word == "bottom") {
            point.y = word == "top" ? 0 : within.height;
        } else if (word != "center") {
            // Numbers go by position, the first to x and later ones to y, whereas side words
            // choose their own axis.
            float& coordinate = i == 0 ? point.x : point.y;
            coordinate = ParseCoordinate(element, word, coordinate);
        }
    }
    return point;
}

std::vector<float> ReadNumbers(const Element& element, std::string_view attribute) {
    std::vector<float> numbers;
    for (const std::string& word : Words(element.Get(attribute, "")))
        numbers.push_back(static_cast<float>(ParseNumber(word, element.where)));
    return numbers;
}

}  // namespace content
