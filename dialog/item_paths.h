#pragma once

#include <string>
#include <string_view>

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

private:
  std::wstring folder_;
  bool folderExtended_;
};
