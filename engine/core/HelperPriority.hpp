#pragma once
// The game's helper threads (the wallet's commits, the save, pictures and sounds made ahead, the
// game's own start beside the renderer) run below the thread that draws the frames. When both want
// the same core, a helper of the same priority keeps it to the end of its time slice and the frame
// thread waits; a helper below it gives the core up at once. At start-up that wait was measurable:
// while the renderer is made, the GL driver may move the main thread onto each core in turn (Mesa's
// software driver does, to read the machine's cache layout), and every core a helper held cost it a
// slice. Helpers still have every core nobody else wants, so on an idle machine they are as fast.

namespace engine {

/// How many nice steps a helper thread runs below the process's main thread (Linux; at most 19).
inline constexpr int kHelperNiceSteps = 10;

/// Lowers the calling thread to helper priority: kHelperNiceSteps below the process's main thread,
/// unless it is already as low. Threads it starts afterwards inherit it. Does nothing where a thread
/// has no priority of its own to lower (outside Linux), in builds without threads, or when the system
/// refuses.
void LowerToHelperPriority();

} // namespace engine
