#pragma once

// A stretch of work on the window thread that runs without its message loop, such as a listing
// of a huge folder. While one runs, no event handler runs and no form unloads, whatever message
// reaches a window; LookAtQueue answers the system's probes and the messages other threads send
// to the thread's windows, so the system never takes the thread for hung, and leaves posted
// messages and input in the queue, for the message loop to handle once the work is done.
class BusySpell {
public:
  BusySpell() noexcept { ++Depth(); }
  ~BusySpell() { --Depth(); }
  BusySpell(const BusySpell &) = delete;
  BusySpell &operator=(const BusySpell &) = delete;

  static bool Running() noexcept { return Depth() > 0; }
  // Handles the messages sent to this thread's windows since the last look; removes nothing.
  static void LookAtQueue();

private:
  static int &Depth() noexcept {
    thread_local int depth = 0;
    return depth;
  }
};
