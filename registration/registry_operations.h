#pragma once

#include <windows.h>

#include <string>

// Registry work of the registration, on paths below a root key. `view` is KEY_WOW64_64KEY or
// KEY_WOW64_32KEY: every open uses it, so a path names the same key from a 32- and a 64-bit
// process. Failures come back as Win32 status codes.

// Creates the key (with its missing parents) and sets a text value; an empty name sets the
// key's default value.
LSTATUS WriteText(HKEY root, const std::wstring &path, const std::wstring &name, const std::wstring &text, REGSAM view);

// Creates the key, with no value.
LSTATUS CreateEmptyKey(HKEY root, const std::wstring &path, REGSAM view);

// Whether the key is there, in `found`; a key that cannot be looked at is a failure, not a key
// that is missing.
LSTATUS FindKey(HKEY root, const std::wstring &path, REGSAM view, bool &found);

// Deletes the key with everything below it. A key that is not there counts as deleted.
LSTATUS DeleteKeyTree(HKEY root, const std::wstring &path, REGSAM view);

// Deletes the parents of `path` that are left without subkeys and values, walking up to (not
// including) `stop`, which must be a prefix of `path`.
LSTATUS DeleteEmptyParents(HKEY root, const std::wstring &path, const std::wstring &stop, REGSAM view);
