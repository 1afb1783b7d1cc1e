#pragma once
// The component's imports, each routed through a thunk of ours: it counts the calls and, when
// armed, makes the Nth (once, or from the Nth on) fail as the system's function fails. Only
// functions that can fail are patched (failure_rules.h); every thread's calls count.

#include <windows.h>

#include <string>
#include <vector>

enum class FaultMode { Once, FromNthOn };

class FaultPoints {
public:
  // Patches the import address table of `module`, once per process.
  static FaultPoints &Install(HMODULE module);

  // The patched functions, by number.
  std::size_t Count() const { return names_.size(); }
  const std::string &Name(std::size_t point) const { return names_[point]; }
  // The number of the function `name`, or Count() when it is not patched.
  std::size_t Find(const std::string &name) const;
  bool Releases(std::size_t point) const;
  // Imports with no rule that are not known to be unable to fail: what the harness misses.
  const std::vector<std::string> &Uncovered() const { return uncovered_; }

  // Counting starts from zero for every function; calls outside Count..Stop are not counted.
  void StartCounting();
  void StopCounting();
  std::vector<long> Calls() const;

  // The `call`th call of `point` from now on (counting restarts) fails.
  void Arm(std::size_t point, long call, FaultMode mode);
  void Disarm();
  // How many calls the armed failure made fail.
  long Failed() const;

private:
  FaultPoints() = default;
  std::vector<std::string> names_;
  std::vector<std::string> uncovered_;
};
