#include "dialog/item_paths.h"

#include "helpers/bidi_marks.h"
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

std::wstring ItemPaths::ShownPaths(const std::vector<std::wstring_view> &names) const {
  std::wstring shown = JoinedPaths(names, L' ');
  MarkBidiControlsInto(shown, shown.data());
  // Names without right-to-left text (nearly all) are shown as they are joined.
  if (!HoldsRightToLeft(shown))
    return shown;
  std::wstring isolated;
  isolated.reserve(shown.size() + 2 * names.size());
  std::size_t start = 0;
  for (std::size_t index = 0; index < names.size(); ++index) {
    // Each path's length is known from its name; the separators are the spaces between them.
    const std::size_t length = PathOf(names[index]).size();
    const std::wstring_view path = std::wstring_view(shown).substr(start, length);
    if (index != 0)
      isolated += L' ';
    if (HoldsRightToLeft(path))
      isolated.append(1, kLeftToRightIsolate).append(path).append(1, kPopDirectionalIsolate);
    else
      isolated.append(path);
    start += length + 1;
  }
  return isolated;
}
