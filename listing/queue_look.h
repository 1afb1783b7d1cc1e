#pragma once

#include <chrono>
#include <functional>

// What the window thread calls while it waits for long work (a listing's worker, a sort), after
// each batch and every 50 ms, so that it keeps answering the system and the messages other
// threads send it meanwhile. The listing knows nothing of windows: the dialog side supplies it.
// Empty: no look. A look may throw, when what the work was for has gone (the window was
// destroyed by code that ran inside the look): the wait lets the exception through at once, and
// the work it waited for stops on its own.
using QueueLook = std::function<void()>;

// The longest the work waits on the system without a look, where it waits.
inline constexpr std::chrono::milliseconds kWaitBetweenLooks{50};
