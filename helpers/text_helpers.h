#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class CompareMode : std::int32_t {
  Binary = 0, // exact, by UTF-16 code unit
  Text = 1,   // letter case ignored
};

// Cuts text at every delimiter into a zero-based list. A delimiter ends the element in front of
// it (which may be empty); text behind the last delimiter forms an element only when it is not
// empty. A negative limit sets no limit; otherwise at most limit elements are kept and the rest
// of the text is dropped. An empty delimiter gives the whole text as one element.
// Throws RuntimeError 9 (subscript out of range) when no element results: an empty text, or a
// limit of 0.
std::vector<std::wstring> SplitText(std::wstring_view text, std::wstring_view delimiter, std::int32_t limit,
                                    CompareMode compareMode);

// The text ending in a backslash: unchanged when it ends in one, else with one appended.
std::wstring WithBackslash(std::wstring_view text);

// The text up to, not including, its first NUL. The result views the argument's characters.
std::wstring_view CutAtNul(std::wstring_view text);

// The text after the last backslash; empty when the text ends in one or holds none.
std::wstring LastPathPart(std::wstring_view text);
// The same as a view into the argument, for callers that only read it.
std::wstring_view LastPathPartView(std::wstring_view text);
