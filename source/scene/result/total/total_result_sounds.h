#pragma once

// The sounds of the total result, by their index in their bank.
namespace TotalResultSound {

inline constexpr int kMusic = 3;            // Menu music.
inline constexpr int kAdventureMusic = 15;  // Menu music.
inline constexpr int kFullVolume = 127;
inline constexpr int kMatchingLoop = 31;  // System: the wait of a matching.
inline constexpr int kOpen = 44;          // System.
inline constexpr int kEnter = 55;         // System.
inline constexpr int kLeave = 93;         // System.
inline constexpr int kTick = 80;          // System.
inline constexpr int kReward = 124;       // System.
inline constexpr int kDaily = 89;         // System.
inline constexpr int kAchievement = 59;   // System.
inline constexpr int kSpecial = 4;        // Skill analyzer.

}  // namespace TotalResultSound
