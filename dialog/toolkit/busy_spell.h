#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <vector>

// A stretch of work on the window thread that runs without its message loop, such as a listing
// of a huge folder. While one runs, no event handler runs and no form unloads, whatever message
// reaches a window; LookAtQueue answers the system's probes and the messages other threads send
// to the thread's windows, so the system never takes the thread for hung, and leaves posted
// messages and input in the queue, for the message loop to handle once the work is done. Input
// for a form that another loop retrieves meanwhile waits as well (held_input.h).
//
// Code that runs inside a look (a host's window procedure, answering a message another thread
// sent) may destroy the form the work is for: the form then abandons the spell, the next look
// throws WorkAbandoned, which ends the handler that runs the work (RaiseEvent), and the form's
// unload runs once the spell is over.
//
// The thread's spell is the outermost BusySpell object: the inner ones find it through a TLS slot
// and count in it, so a spell needs nothing the system might refuse but that slot (on the
// thread's first spell), whose failure the constructor throws.
class BusySpell {
public:
  BusySpell();
  ~BusySpell();
  BusySpell(const BusySpell &) = delete;
  BusySpell &operator=(const BusySpell &) = delete;

  static bool Running() noexcept;
  // Handles the messages sent to this thread's windows since the last look; removes nothing.
  // Throws WorkAbandoned once the spell has been abandoned.
  static void LookAtQueue();

  // The work is for nothing any more: the next look ends it.
  static void Abandon() noexcept;
  // Runs the action once the outermost spell is over (handlers run again then), or at once when
  // none runs. The action must not throw.
  static void WhenOver(std::function<void()> action);

private:
  static BusySpell *Outermost() noexcept;

  BusySpell *outermost_; // this spell, or the one it runs inside
  // The outermost spell's own, for the whole thread's spell:
  int depth_ = 0;
  bool abandoned_ = false;
  HHOOK retrievalHook_ = nullptr;               // the held input's (held_input.h)
  std::vector<std::function<void()>> whenOver_; // the actions that wait for the end
};

// What a look throws once the work has been abandoned: the work lets it through, leaving nothing
// behind, and the handler that runs the work ends there.
class WorkAbandoned : public std::exception {
public:
  const char *what() const noexcept override { return "the window the work was for has gone"; }
};
