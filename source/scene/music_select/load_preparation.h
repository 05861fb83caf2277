#pragma once

namespace scene {

/// What music select settles before it shows anything: the unlocks of the credit, the music to open on, the level
/// caps of this stage and every chart's lock flags. On the load thread; nothing else touches the records meanwhile.
void PrepareMusicSelectRecords();

}  // namespace scene
