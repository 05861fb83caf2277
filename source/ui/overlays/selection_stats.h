#pragma once

/// Records, as a selection ends, how the overlay's countdown went for the current stage; `setSeconds` is the time
/// the selection was given. Without a countdown, or while it shows the premium time, the stage has no limit, so an
/// earlier stage's figures never stand for it.
void RecordSelectionStats(int setSeconds);
