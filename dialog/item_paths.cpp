#include "dialog/item_paths.h"

#include "helpers/bidi_marks.h"
#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"

#include <utility>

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

namespace {
constexpr std::size_t kPathsBetweenLooks = 1 << 15;
} // namespace

std::wstring ItemPaths::JoinedPaths(const std::vector<std::wstring_view> &names, wchar_t separator) const {
  return JoinedPathsWithin(names, separator, std::wstring::npos).text;
}

void ItemPaths::AppendEachPath(std::wstring &out, const std::vector<std::wstring_view> &names, wchar_t separator,
                               const std::function<void()> &look) const {
  // Exact for ordinary paths; a path in the extended-length form adds its prefix.
  std::size_t length = out.size();
  for (const std::wstring_view name : names)
    length += LengthOf(name) + 1;
  out.reserve(length);
  std::size_t written = 0;
  for (const std::wstring_view name : names) {
    AppendPath(out, name);
    out += separator;
    if (++written % kPathsBetweenLooks == 0 && look)
      look();
  }
}

ItemPaths::Joined ItemPaths::JoinedPathsWithin(const std::vector<std::wstring_view> &names, wchar_t separator,
                                               std::size_t room, const std::function<void()> &look) const {
  Joined joined;
  // The paths that fit, by their ordinary length; the text is sized for them and written once.
  std::size_t taken = 0;
  std::size_t length = 0;
  for (; taken < names.size(); ++taken) {
    const std::size_t next = length + (taken == 0 ? 0 : 1) + LengthOf(names[taken]);
    if (next > room)
      break;
    length = next;
  }
  joined.text.reserve(length);
  for (std::size_t position = 0; position < taken; ++position) {
    if (position != 0)
      joined.text += separator;
    AppendPath(joined.text, names[position]);
    if ((position + 1) % kPathsBetweenLooks == 0 && look)
      look();
  }
  joined.leftOut = names.size() - taken;
  return joined;
}

ItemPaths::Joined ItemPaths::ShownPaths(const std::vector<std::wstring_view> &names, std::size_t room,
                                        const std::function<void()> &look) const {
  Joined shown = JoinedPathsWithin(names, L' ', room, look);
  MarkBidiControlsInto(shown.text, shown.text.data());
  // Names without right-to-left text (nearly all) are shown as they are joined.
  if (!HoldsRightToLeft(shown.text))
    return shown;
  const std::size_t taken = names.size() - shown.leftOut;
  std::wstring isolated;
  isolated.reserve(shown.text.size() + 2 * taken);
  std::size_t start = 0;
  for (std::size_t index = 0; index < taken; ++index) {
    // Each path's length is known from its name; the separators are the spaces between them.
    const std::size_t length = PathOf(names[index]).size();
    const std::wstring_view path = std::wstring_view(shown.text).substr(start, length);
    if (index != 0)
      isolated += L' ';
    if (HoldsRightToLeft(path))
      isolated.append(1, kLeftToRightIsolate).append(path).append(1, kPopDirectionalIsolate);
    else
      isolated.append(path);
    start += length + 1;
  }
  shown.text = std::move(isolated);
  return shown;
}
