#pragma once

#include <string>
#include <string_view>

#include "qz2d/layers/layer.h"

// The character whom the player walks the adventure with, shown on a clip of any layer. Main thread only.

namespace PawletAdventure {

/// The labels that PlayAnimation takes, on the character's "anime_usr".
enum class CharacterAnimation : int {
    Loop = 0,
    Move = 1,
    Get = 2,
    GetEnd = 3,
    WarpOut = 4,
    Loop3 = 5,
    WarpIn = 6,
    Loop4 = 7,
};

class PawletAdventureCharacter {
public:
    /// The packages that a view of the character shows, each loaded where it is not yet: for a scene that will make
    /// one in a later frame, which then does not wait for the loader.
    static void LoadPackages(int characterId);

    /// Shows the player's chosen character at once, without the appearance effect. The layer outlives the view.
    PawletAdventureCharacter(QZ2D::CLayerBase* layer, std::string_view clipPath);

    /// The effect and its sound play only for another character, and not when silent.
    void SetCharacter(int characterId, bool silent);
    void PlayAnimation(CharacterAnimation animation);
    bool IsPastLabel(CharacterAnimation animation, int offset) const;
    QZ2D::CMovieClip* GetClip() const;
    QZ2D::CMovieClip* GetAnimeClip() const;
    int GetCharacterId() const { return m_characterId; }

private:
    /// Shows the form's own picture, from its package, in the common symbol.
    void ShowBody(int characterPackage);

    QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
    int m_characterId = 0;
    bool m_hasCharacter = false;
};

}  // namespace PawletAdventure
