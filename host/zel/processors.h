#pragma once

// Which processors a thread may run on. Private to this folder.

namespace zel {

inline constexpr int kAnyProcessor = -1;

/// The processor that the calling thread runs on.
int CurrentProcessor();

/// Binds a thread, given by the kernel's id, to one processor, or lets it run on every processor that the process
/// was allowed when it started. False when the kernel refuses.
bool BindThread(int thread, int processor);

}  // namespace zel
