#pragma once

namespace IOUtility {
struct ButtonLamps;
}

/// Whether START was just pressed, and may count.
bool IsStartTriggered(bool allowed = true);
/// Invites a press of START and darkens the other buttons.
void SetStartLampOnly(IOUtility::ButtonLamps& lamps);
