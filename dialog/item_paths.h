#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The full paths of the list's items as the host gets them: the folder of the path box with a
// backslash, then the item's name as the folder listing returned it. A path whose ordinary form
// would not name the entry (a folder or name that ends in a dot or a space) is given in the
// extended-length form, so that every path handed out opens what the user chose.
class ItemPaths {
public:
  explicit ItemPaths(std::wstring_view folder);

  // Appends the path of the item with this name.
  void AppendPath(std::wstring &out, std::wstring_view name) const;
  std::wstring PathOf(std::wstring_view name) const;
  // The paths of the items with these names, separated by one character. The text is sized
  // first and written once, so joining 100,000 paths costs one pass over the result.
  std::wstring JoinedPaths(const std::vector<std::wstring_view> &names, wchar_t separator) const;
  // The same appended to out, each path followed by the separator; look runs every few tens of
  // thousands of paths (a million take a tenth of a second).
  void AppendEachPath(std::wstring &out, const std::vector<std::wstring_view> &names, wchar_t separator,
                      const std::function<void()> &look = nullptr) const;

  // The first paths whose joined text fits in room characters, and how many are left out.
  struct Joined {
    std::wstring text;
    std::size_t leftOut = 0;
  };
  Joined JoinedPathsWithin(const std::vector<std::wstring_view> &names, wchar_t separator, std::size_t room,
                           const std::function<void()> &look = nullptr) const;
  // The first paths that fit in room characters as the file name box shows them, separated by
  // spaces: bidirectional controls marked, and a path that holds right-to-left text isolated, so
  // that no name can reorder another or hide its own extension.
  Joined ShownPaths(const std::vector<std::wstring_view> &names, std::size_t room = std::wstring::npos,
                    const std::function<void()> &look = nullptr) const;

private:
  // The length of the path of the item with this name; a few more for the extended-length form.
  std::size_t LengthOf(std::wstring_view name) const noexcept { return folder_.size() + name.size(); }
  std::wstring folder_;
  bool folderExtended_;
};
