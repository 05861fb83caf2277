#pragma once

struct ZelNode;

// What the game's library exports, and all that it exports.
extern "C" {

/// `softId` is like "QXRAGA2026010100". False when the game cannot run; dll_entry_main is called all the same.
bool dll_entry_init(const char* softId, const ZelNode* bootParameters);

/// Runs the game to its end and gives the exit code.
int dll_entry_main();
}
