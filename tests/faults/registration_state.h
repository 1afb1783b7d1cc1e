#pragma once
// What the machine's registration of the component touches, read so that two readings compare:
// the class, its programmatic identifier, the type library and the interface, whole, and the
// keys that hold them (their own values and the names of their sub-keys), where a registration
// that lost a name would write instead.

#include <map>
#include <string>

using RegistrationState = std::map<std::wstring, std::wstring>;

RegistrationState ReadRegistrationState();

// The entries in which `later` differs from `before`, one per line, at most `lines` of them.
std::string RegistrationDifferences(const RegistrationState &before, const RegistrationState &later, int lines = 6);
