#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "qz2d/layers/movie_clip.h"

/// An honour that a player's plate can name.
enum class PlayerTitleKind : std::uint32_t {
    None = 0,
    Music = 1,
    Jacket = 2,
    AppealCard = 3,
    WithMusic = 4,
    Artist = 5,
    Staff = 6,
    ZedizozCard = 7,
    Champion = 8,
    Finalist = 9,
    AppealStamp = 10,
    Panel = 11,
};

namespace ui {

struct PlayerTitles {
    PlayerTitleKind main = PlayerTitleKind::None;
    std::vector<PlayerTitleKind> floor;  ///< For the player's works that the floor has adopted.
};

/// A kind's symbol and pictures; empty where it has none.
struct PlayerTitleLook {
    std::string_view plateSymbol = "ap_floor";
    std::string_view frame;
    std::string_view slot;
    std::string_view smallSlot;
    std::string_view plate;
};

PlayerTitles DecodePlayerTitles(std::uint32_t titleBits);
PlayerTitleLook GetPlayerTitleLook(PlayerTitleKind kind);

}  // namespace ui

// For owners that draw the plate themselves.
void SetPlayerTitleTexture(QZ2D::CMovieClip& clip, PlayerTitleKind kind, std::string_view playerName);
void SetProTitleTexture(QZ2D::CMovieClip* clip, bool supporter);
