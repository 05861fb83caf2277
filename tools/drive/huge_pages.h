#pragma once

namespace drive {

/// A credit reads its pictures and music into fresh memory, which the kernel otherwise maps 4 KiB at a fault. Where
/// the system gives huge pages only to memory that asks for them, a run without drawing starts itself over, once,
/// with the allocator asking. Nothing that the game does changes; only the faults become fewer. Returns when it does
/// not.
void AskForHugePages(char** argv);

/// Only a run without drawing asks. Drawn, huge pages held 70-90 MiB more at the peak of a battle on three cabinets,
/// each held whole where small pages hold only what was written and not given back; the launcher draws on the heap
/// as the system gives it.
bool AsksForHugePages(char** argv);

}  // namespace drive
