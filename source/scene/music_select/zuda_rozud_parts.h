#pragma once

#include "qz2d/types.h"

// The clips and texts of the Zuda Rozud list's layouts that both its states and its contents reach.

namespace MusicSelectComponent::ZudaRozudParts {

inline constexpr char kTitleClip[] = "content_usr/music_info_usr/music_title_usr/txt_music_title_usr";
inline constexpr char kArtistClip[] = "content_usr/music_info_usr/music_title_usr/txt_artist_usr";
inline constexpr char kEffectorClip[] = "content_usr/music_info_usr/music_title_usr/txt_effector_usr";
inline constexpr char kIllustratorClip[] = "content_usr/music_info_usr/music_title_usr/txt_Illustrator_usr";
inline constexpr char kBpmClip[] = "content_usr/music_info_usr/music_title_usr/txt_bpm_usr";
inline constexpr char kSupportNameClip[] = "content_usr/chara_info_usr/fukidashi_support_usr/name_usr";
inline constexpr char kSupportTextClip[] = "content_usr/chara_info_usr/fukidashi_support_usr/txt_usr";
inline constexpr char kRankTitleClip[] = "music_title_usr/txt_music_title_usr";
inline constexpr char kRankArtistClip[] = "music_title_usr/txt_artist_name_usr";
inline constexpr char kRankClip[] = "hexa_rank_sel_usr/hexa_rank_usr";

/// The speech bubbles' and the guide's texts.
inline constexpr char kSpeechStyle[] = "[c:ffffff][ol:4][olc:000000][sz:16]";
inline constexpr QZ2D::Priority kListTextPriority = 45;
inline constexpr QZ2D::Priority kRankTextPriority = 44;

/// The panel's own texts; the rank window's two are on its layer.
enum Text {
    kTitle,
    kArtist,
    kEffector,
    kIllustrator,
    kBpm,
    kSupportName,
    kSupportText,
    kRankTitle,
    kRankArtist,
    kTextCount
};

struct TextSpec {
    const char* clip;
    const char* style;
    bool musicFont;  ///< Else the static font set.
    bool fit;        ///< A wider text is narrowed to its placeholder.
};
/// By Text.
inline constexpr TextSpec kTextSpecs[kTextCount] = {
    {kTitleClip, "[f:10][c:ffffff][ol:6][olc:000000][sz:65]", true, true},
    {kArtistClip, "[f:10][c:ffffff][ol:4][olc:000000][sz:30]", true, true},
    {kEffectorClip, "[c:ffffff][ol:4][olc:000000][sz:20][esc:]", true, true},
    {kIllustratorClip, "[c:ffffff][ol:4][olc:000000][sz:20][esc:]", true, true},
    {kBpmClip, "[c:ffffff][ol:4][olc:000000][sz:16]", true, true},
    {kSupportNameClip, kSpeechStyle, false, false},
    {kSupportTextClip, kSpeechStyle, false, false},
    {kRankTitleClip, "[f:10][c:ffffff][ol:6][olc:000000][sz:46]", true, true},
    {kRankArtistClip, "[f:10][c:ffffff][ol:4][olc:000000][sz:30]", true, true},
};

}  // namespace MusicSelectComponent::ZudaRozudParts
