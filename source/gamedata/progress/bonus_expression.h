#pragma once

#include <string_view>

/// The size of a bonus that an extend entry describes, for the stages of this credit: the sum of terms such as
/// "Constant:10 PlayMusic:12,40 PlayGenre:-1". A word without ":" is skipped; an unknown keyword ends the sum.
int EvaluateBonusExpression(std::string_view text);

/// The number that the argument begins with.
int BonusTermConstant(std::string_view argument);
/// How many stages played one of the listed musics.
int BonusTermPlayMusic(std::string_view argument);
/// How many stages played a music of one of the listed genre masks.
int BonusTermPlayGenre(std::string_view argument);
