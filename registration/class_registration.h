#pragma once

#include <windows.h>

// Where a registration goes: the machine's classes (HKEY_LOCAL_MACHINE\Software\Classes) or the
// current user's (HKEY_CURRENT_USER\Software\Classes), for hosts without administrator rights.
enum class RegistrationScope { Machine, User };

// Writes the control class, its programmatic identifier and the type library of the component
// file `module` into the registry of the given scope. Returns what the registry said; throws
// when the file's path or the entries cannot be made (memory, the system).
HRESULT RegisterComponent(HMODULE module, RegistrationScope scope);

// Removes what RegisterComponent wrote, but leaves the keys that the other bitness's
// registration of the same component still uses.
HRESULT UnregisterComponent(RegistrationScope scope);
