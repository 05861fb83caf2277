#pragma once

/// Records, as a selection ends, how the overlay's countdown went for the current stage, against the time it was
/// last set to. Without a countdown, or while it shows the premium time, the stage has no limit, so an earlier
/// stage's figures never stand for it.
void RecordSelectionStats();
