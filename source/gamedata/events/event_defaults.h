#pragma once

/// Leaves only the built-in event switches, with the crews and sub-monitor backgrounds that the content turns off.
void ResetEventParamsToDefaults();
