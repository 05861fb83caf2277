/*
 * Spells a name with one picture per clip, choosing each picture by its character.
 */
#include "qz2d/layers/name_characters.h"

#include <string>

#include "qz2d/layers/layer.h"

namespace {

constexpr struct {
    char character;
    const char* texture;
} kSignTextures[] = {{'!', "name_exc"}, {'#', "name_sharp"}, {'$', "name_dollar"}, {'&', "name_and"},
                     {'*', "name_ast"}, {'-', "name_bar"},   {'.', "name_dot"},    {'?', "name_ques"}};

std::string TextureOf(char character) {
    if (character >= '0' && character <= '9')
        return std::string("name_") + character;
    // 'B' gives "name_b". Lower-case letters have no case of their own and end as "moji_sp".
    if (character >= 'A' && character <= 'Z')
        return std::string("name_") + static_cast<char>(character - 'A' + 'a');
    for (const auto& sign : kSignTextures)
        if (sign.character == character)
            return sign.texture;
    return "moji_sp";
}

}  // namespace

void SetNameCharacters(const QZ2D::CLayerBase* layer, std::span<const char* const, qz2d::kNameCharacterCount> clipNames,
                       std::string_view name, const QZ2D::ColorF& color) {
    // Cuts at the first null character, so a view of a whole buffer works; without one the name
    // stays whole.
    name = name.substr(0, name.find('\0'));
    for (std::size_t i = 0; layer && i < clipNames.size(); ++i) {
        if (QZ2D::CMovieClip* clip = layer->GetMovieClip(clipNames[i])) {
            // Clips past the end get the space picture, which replaces letters left from a longer
            // name.
            clip->SetTextureByName(TextureOf(i < name.size() ? name[i] : ' '));
            clip->SetColorRGBA(color);
        }
    }
}
