#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What one bitness's registration of a component file must have written, read back from the
// registry of a scope. Each mismatch is one line of the result; empty when all is there.
std::wstring MissingRegistration(HKEY root, bool sixtyFourBit, const std::wstring &componentFile);

// The registration of the given bitness's class is gone from the scope (its class key and its
// type library file entry); empty when so.
std::wstring LeftoverRegistration(HKEY root, bool sixtyFourBit);

// The keys both bitnesses share: the programmatic identifier, the interfaces as each bitness
// sees them and the type library; empty when all is there.
std::wstring MissingSharedKeys(HKEY root);
