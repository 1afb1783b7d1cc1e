#include "dialog/item_paths.h"

#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"

ItemPaths::ItemPaths(std::wstring_view folder) : folder_(HostPath(WithBackslash(folder))) {
  folderExtended_ = IsExtendedLengthPath(folder_);
}

void ItemPaths::AppendPath(std::wstring &out, std::wstring_view name) const {
  if (!folderExtended_ && HasComponentEndingInDotOrSpace(name)) {
    out += HostPath(folder_ + std::wstring(name));
    return;
  }
  out.append(folder_).append(name);
}

std::wstring ItemPaths::PathOf(std::wstring_view name) const {
  std::wstring path;
  AppendPath(path, name);
  return path;
}

std::wstring ItemPaths::JoinedPaths(const std::vector<std::wstring_view> &names, wchar_t separator) const {
  std::wstring joined;
  if (names.empty())
    return joined;
  // Exact for ordinary paths; a path in the extended-length form adds its prefix.
  std::size_t length = names.size() - 1;
  for (const std::wstring_view name : names)
    length += folder_.size() + name.size();
  joined.reserve(length);
  bool first = true;
  for (const std::wstring_view name : names) {
    if (!first)
      joined += separator;
    first = false;
    AppendPath(joined, name);
  }
  return joined;
}
