#pragma once

#include "tests/support/com_support.h"

#include <windows.h>

#include <objbase.h>

#include <string>

// What a host of this test's bitness gets from the registration, through COM itself.

// Creates the control by its programmatic identifier and reads a property; empty when that
// worked, else what failed.
std::wstring CreateByProgIdProblem();

// The file that the registered type library Vostrel 13.0 resolves to, or the failure's code.
std::wstring RegisteredTypeLibraryFile();

// Sets and reads DialogCaption through a proxy in another apartment: the interface marshals by
// its registered type library. Empty when the text came back, else what failed.
std::wstring CrossApartmentProblem();
