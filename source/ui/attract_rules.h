#pragma once

#include <span>

namespace ui {

// What the attract scenes and their flow share. Main thread only.

inline constexpr int kStoreInformationKind = 5;

}  // namespace ui

/// Lets coins in while they can buy a play. Without `force` the blocker is told once a second, or of a change.
void UpdateCoinBlocker(bool force);

namespace ui {

/// The credits for a start are in, or none are needed.
bool CanStartGame();
/// A card lies on the reader, and the shop is not about to close.
bool IsCardStartRequested();
bool IsShopClosed();
/// A screen that every credit passes could not load its graphics, so no credit can be played until the game starts
/// again: from then on the attract takes no coin and starts no credit, and the credits already paid stay for a later
/// start.
void StopCreditsForDataError();
bool AreCreditsStopped();
/// No coin is taken: the credits are stopped so, or the cabinet's storage cannot keep what a coin buys; then the data
/// error of data in general is recorded, for the title to show, and coin options that could not be stored are tried
/// again.
bool AreCoinsRefused();
bool HasStoreInformation();
/// The operator's setting as a group volume.
int GetAttractVolume();
void RestartCardReader();

/// Waits for the packages. False, with the data error recorded, when one does not load.
bool LoadScenePackages(std::span<const int> packages);
void DrawDataError();

}  // namespace ui
