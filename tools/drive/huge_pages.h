#pragma once

namespace drive {

/// A credit reads its pictures and music into fresh memory, which the kernel otherwise maps 4 KiB at a fault. Where
/// the system gives huge pages only to memory that asks for them, the driver starts itself over, once, with the
/// allocator asking. Nothing that the game does changes; only the faults become fewer. Returns when it does not.
void AskForHugePages(char** argv);

}  // namespace drive
