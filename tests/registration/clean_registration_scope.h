#pragma once

#include "tests/registration/registry_snapshot.h"
#include "tests/registration/regsvr32.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Gives a test a registration scope with no copy of Vostrel.ocx registered, and registers again
// at the end what it found there, so the tests leave the prefix as they met it.
class CleanRegistrationScope {
public:
  // Recording the scope's classes, for ChangesSinceStart, reads the whole of them: seconds for
  // the machine's.
  explicit CleanRegistrationScope(Regsvr32Scope scope, bool recordClasses = true);
  ~CleanRegistrationScope();
  CleanRegistrationScope(const CleanRegistrationScope &) = delete;
  CleanRegistrationScope &operator=(const CleanRegistrationScope &) = delete;

  HKEY root() const;
  // Registers or unregisters a copy of the given bitness in this scope; returns regsvr32's code.
  int Run(bool sixtyFourBit, Regsvr32Action action, const std::wstring &componentFile) const;
  // How the scope's classes differ from what they were once the scope was cleared; the scope
  // must have recorded them.
  std::wstring ChangesSinceStart() const;

private:
  // Unregisters every copy registered in the scope; returns their bitnesses and files.
  std::vector<std::pair<bool, std::wstring>> UnregisterAll() const;

  Regsvr32Scope scope_;
  std::vector<std::pair<bool, std::wstring>> foundRegistered_; // bitness and file
  std::optional<RegistrySnapshot> start_;
};
