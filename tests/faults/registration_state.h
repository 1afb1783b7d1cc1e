#pragma once
// What the machine's registration of the component touches, read so that two readings compare:
// the class, its programmatic identifier, the type library and the interface, whole, and the
// keys that hold them (their own values and the names of their sub-keys), where a registration
// that lost a name would write instead.

#include <map>
#include <string>

using RegistrationState = std::map<std::wstring, std::wstring>;

RegistrationState ReadRegistrationState();

// Registers the component file again at the end of its life when its class was registered (in
// this bitness's view) at its start: the registration cases leave none, and other tests or the
// test kit's runner may have registered it for what runs after them.
class RegistrationKept {
public:
  RegistrationKept();
  ~RegistrationKept();
  RegistrationKept(const RegistrationKept &) = delete;
  RegistrationKept &operator=(const RegistrationKept &) = delete;

private:
  bool registered_ = false;
};

// The entries in which `later` differs from `before`, one per line, at most `lines` of them.
std::string RegistrationDifferences(const RegistrationState &before, const RegistrationState &later, int lines = 6);
