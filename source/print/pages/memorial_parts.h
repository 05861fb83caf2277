#pragma once

#include <string>

#include "qz2d/types.h"

namespace print {

class CardPage;
struct MemorialTrack;

}  // namespace print

// What the three memorial pages are put together from. Clips are named by their whole paths; a prefix ends in "/".

void SetDifficultyClip(print::CardPage& page, const print::MemorialTrack& track, const std::string& clip);
void SetLevelDigits(print::CardPage& page, const print::MemorialTrack& track, const std::string& tens,
                    const std::string& units);
void SetClearMarkClip(print::CardPage& page, const print::MemorialTrack& track, const std::string& prefix);
void SetGradeClips(print::CardPage& page, int grade, int previousGrade, const std::string& prefix);
/// A jacket that may not be printed gives way to the dummy.
void SetJacketClip(print::CardPage& page, const print::MemorialTrack& track, const std::string& prefix);
void DrawSongTitle(print::CardPage& page, const print::MemorialTrack& track, const std::string& clip);

namespace print {

void DrawSongArtist(CardPage& page, const MemorialTrack& track, const std::string& clip);

}  // namespace print

void DrawCommentText(print::CardPage& page, int navigator, int comment);
void DrawTitleName(print::CardPage& page, int titleNameId);
void DrawPlayerNameGlyphs(print::CardPage& page, const std::string& name, const QZ2D::ColorF& color);
/// A card that may not be printed gives way to the default one.
void DrawAppealCard(print::CardPage& page, int appealCardId);
void DrawDateText(print::CardPage& page, int date);

namespace print {

/// The memorial pages lie on their side: time runs up the page, and the gauge rises to the left.
struct GraphArea {
    QZ2D::Point origin;
    int length;
    int height;
    QZ2D::Priority priority;
};

}  // namespace print

QZ2D::ColorF GaugeDotColour(int gaugeType, int percent);

namespace print {

/// `clearZoneClip` marks where a normal gauge clears, and is hidden for the others.
void DrawGaugeGraph(CardPage& page, const MemorialTrack& track, const GraphArea& area,
                    const std::string& clearZoneClip);

}  // namespace print
