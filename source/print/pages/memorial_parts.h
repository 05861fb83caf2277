#pragma once

#include <string>

#include "qz2d/types.h"

class CardPage;
struct MemorialTrack;

// What the three memorial pages are put together from. Clips are named by their whole paths; a prefix ends in "/".

void SetDifficultyClip(CardPage& page, const MemorialTrack& track, const std::string& clip);
void SetLevelDigits(CardPage& page, const MemorialTrack& track, const std::string& tens, const std::string& units);
void SetClearMarkClip(CardPage& page, const MemorialTrack& track, const std::string& prefix);
void SetGradeClips(CardPage& page, int grade, int previousGrade, const std::string& prefix);
/// A jacket that may not be printed gives way to the dummy.
void SetJacketClip(CardPage& page, const MemorialTrack& track, const std::string& prefix);
void DrawSongTitle(CardPage& page, const MemorialTrack& track, const std::string& clip);
void DrawSongArtist(CardPage& page, const MemorialTrack& track, const std::string& clip);

void DrawCommentText(CardPage& page, int navigator, int comment);
void DrawTitleName(CardPage& page, int titleNameId);
void DrawPlayerNameGlyphs(CardPage& page, const std::string& name, const QZ2D::ColorF& color);
/// A card that may not be printed gives way to the default one.
void DrawAppealCard(CardPage& page, int appealCardId);
void DrawDateText(CardPage& page, int date);

/// The memorial pages lie on their side: time runs up the page, and the gauge rises to the left.
struct GraphArea {
    QZ2D::Point origin;
    int length;
    int height;
    QZ2D::Priority priority;
};
QZ2D::ColorF GaugeDotColour(int gaugeType, int percent);
/// `clearZoneClip` marks where a normal gauge clears, and is hidden for the others.
void DrawGaugeGraph(CardPage& page, const MemorialTrack& track, const GraphArea& area,
                    const std::string& clearZoneClip);
