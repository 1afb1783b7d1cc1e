#pragma once

#include <chrono>
#include <functional>

// What long work on the window thread (a listing, a sort) calls every few thousand entries, so
// that the thread keeps answering the system and the messages other threads send it while the
// work runs. The helpers know nothing of windows: the dialog side supplies it. Empty: no look.
// A look may throw, when what the work was for has gone (the window was destroyed by code that
// ran inside the look): the work lets the exception through at once and leaves nothing behind
// (no thread, handle or buffer of its own outlives the call).
using QueueLook = std::function<void()>;

// The longest the work waits on the system without a look, where it waits.
inline constexpr std::chrono::milliseconds kWaitBetweenLooks{50};
