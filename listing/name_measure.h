#pragma once

#include <functional>
#include <string_view>

// Folds one name into a measure of the names before it (the width of the widest label, say) and
// returns the new measure. A listing measures its names with one as it reads them, on the thread
// that reads, so that the measure is ready when the names are.
using NameMeasure = std::function<int(int measured, std::wstring_view name)>;
