#pragma once

#include <string>
#include <string_view>

// A file name pattern of the dialog's filters. Letter case is ignored; "?" stands for any one
// character; "*" stands for the characters up to the next "." of the name, or up to (not
// including) the name's last character when no dot follows, and never backtracks. A pattern may
// leave exactly one character of the name unmatched. Only the exact pattern "*.*" matches every
// name. ";" is an ordinary character: a pattern is never a list.
class NamePattern {
public:
  explicit NamePattern(std::wstring_view pattern);

  bool Matches(std::wstring_view name) const;

private:
  bool MatchesUpperCased(std::wstring_view upperName) const;

  bool matchesEveryName_;
  std::wstring upperPattern_;
};

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern);
