#pragma once

#include "win/automation.h"

#include <string>
#include <vector>

// A variant holding an array of variants with indices 1 to n, element i holding texts[i - 1] as
// a string: the form in which a Basic host takes a list.
UniqueVariant OneBasedTextArray(const std::vector<std::wstring> &texts);
