/*
 * Decodes a player's title bits and finds the pictures that belong to each title. Two tables join
 * a title's kind, its bit and its look: decoding walks them by bit, the look is found by kind. The
 * order of the rows decides which title comes first, so moving a row changes what a plate shows.
 */
#include "ui/profile/player_titles.h"

#include <algorithm>

#include "qz2d/layers/layer_utility.h"
#include "ui/component/widget_assets.h"

namespace {

using enum PlayerTitleKind;

// `bit` is the place in the title bits, counted from 0, and is not the kind's number: Jacket is
// kind 2 on bit 3.
struct Row {
    PlayerTitleKind kind;
    int bit;
    ui::PlayerTitleLook look;
};

// Both in the order of precedence.
constexpr Row kFloorTitles[] = {
    {Music, 2, {"ap_floor", "music", "floor_saiyou_track", "s_track", "title_floor_music"}},
    {Jacket, 3, {"ap_floor", "jacket", "floor_saiyou_jacket", "s_jacket", "title_floor_jacket"}},
    {Panel, 12, {"ap_floor", "panel", "floor_saiyou_panel", "s_panel", "title_floor_panel"}},
    {ZedizozCard, 8, {"ap_floor", "zedizoz", "floor_saiyou_zedizoz", "s_zedizoz", "title_floor_zedizoz"}},
    {AppealStamp, 11, {"ap_floor", "stamp", "floor_saiyou_appeal", "s_appeal", "title_floor_appeal_stamp"}},
    {AppealCard, 4, {"ap_floor", "appeal", "floor_saiyou_appeal", "s_appeal", "title_floor_appeal"}},
    {WithMusic, 7, {"ap_floor", "with_music", "floor_saiyou_kyou", "s_kyou", "title_floor_with_music"}},
};
constexpr Row kHonours[] = {
    {Artist, 5, {.plateSymbol = "qmrw_artist", .plate = "title_qmrw_artist"}},
    {Staff, 6, {.plateSymbol = "qmrw_staff", .plate = "title_qmrw_staff"}},
    {Champion, 9, {.plateSymbol = "ztc_campion", .plate = "title_ztc01"}},
    {Finalist, 10, {.plateSymbol = "ztc_fainalist", .plate = "title_ztc02"}},
};

constexpr std::string_view kSpecialPlayers[] = {"TARNWELD"};

}  // namespace

namespace ui {

// A held honour takes the main title before the floor's do. Bits 4 and 7 (0x90) give floor
// {AppealCard} and main AppealCard; with bit 9 set too, main becomes Champion and floor stays the
// same.
PlayerTitles DecodePlayerTitles(std::uint32_t titleBits) {
    const auto isHeld = [&](const Row& row) { return (titleBits >> row.bit & 1) != 0; };
    PlayerTitles titles;
    // WithMusic has to stay the last row, since it counts only when no other floor title was found
    // before it.
    for (const Row& row : kFloorTitles)
        if (isHeld(row) && (row.kind != WithMusic || titles.floor.empty()))
            titles.floor.push_back(row.kind);
    if (const Row* honour = std::ranges::find_if(kHonours, isHeld); honour != std::end(kHonours))
        titles.main = honour->kind;
    else if (!titles.floor.empty())
        titles.main = titles.floor.front();
    return titles;
}

PlayerTitleLook GetPlayerTitleLook(PlayerTitleKind kind) {
    if (const Row* row = std::ranges::find(kFloorTitles, kind, &Row::kind); row != std::end(kFloorTitles))
        return row->look;
    // A kind in neither table, such as None, gets the default look, whose plate is empty.
    const Row* row = std::ranges::find(kHonours, kind, &Row::kind);
    return row != std::end(kHonours) ? row->look : PlayerTitleLook{};
}

}  // namespace ui

// A kind with an empty plate leaves the clip's texture as it was.
void SetPlayerTitleTexture(QZ2D::CMovieClip& clip, PlayerTitleKind kind, std::string_view playerName) {
    const bool special = (kind == Artist || kind == Staff) && std::ranges::count(kSpecialPlayers, playerName) > 0;
    if (const std::string_view texture = special ? "title_qmrw_sp" : ui::GetPlayerTitleLook(kind).plate;
        !texture.empty())
        clip.SetTextureByName(texture);
}

void SetProTitleTexture(QZ2D::CMovieClip* clip, bool supporter) {
    if (QZ2D::CFileData* package = clip ? GraphicUtility::RequirePackage(WidgetPackage::kPlayDataText) : nullptr)
        clip->SetTextureFromFileData(*package, supporter ? "title_supporter" : "title_player_pro");
}
