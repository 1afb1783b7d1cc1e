#include "registration/installer/installer_layout.h"

#include <algorithm>
#include <stdexcept>

namespace {

// RegistrationEntries is asked for a file at this place; the place is then replaced by the
// installer's references to the installed file and its folder.
constexpr wchar_t kPlaceholderFolder[] = L"C:\\NormDialog installer placeholder";
const std::wstring kPlaceholderFile = std::wstring(kPlaceholderFolder) + L"\\Vostrel.ocx";

struct Group {
  std::wstring id;
  std::wstring guid;
  std::vector<std::wstring> roots; // key paths whose entries belong to the group
  bool holdsFile;
};

bool IsBelow(const std::wstring &path, const std::wstring &root) {
  return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == L'\\');
}

std::vector<Group> Groups() {
  const bool sixtyFour = ModuleBitness() == Bitness::Bits64;
  // This bitness's own keys first: its type library file entry lies below the shared version key.
  std::vector<Group> groups = {
      {sixtyFour ? L"Control64" : L"Control32",
       sixtyFour ? L"{0D063501-C863-45C4-818A-A966D494C5A3}" : L"{117FE5CC-30BD-483D-B7F9-40712BA42746}",
       {ClassKeyPath(ModuleBitness())},
       true},
      {sixtyFour ? L"TypeLibFile64" : L"TypeLibFile32",
       sixtyFour ? L"{9727A822-3277-4506-A2BF-11D73E7ED1CF}" : L"{5A94B364-66FF-4E4D-9374-9BE1E1C49ACB}",
       {TypeLibFileKeyPath(ModuleBitness())},
       false},
      {L"ProgId", L"{06304727-6FA6-45D6-8A57-21654BFF1CBC}", {ProgIdKeyPath()}, false},
      {L"TypeLib", L"{3BE208EB-A915-4417-B22F-831CCFC3D885}", {TypeLibVersionKeyPath()}, false},
      {L"Interfaces32", L"{E94E96BC-96A1-4F03-9A42-29935AD2234F}", InterfaceKeyPaths(Bitness::Bits32), false},
  };
  if (SystemBitnesses().size() == 2) {
    groups.push_back(
        {L"Interfaces64", L"{DF704337-492E-44E9-82EB-5AC380759FF6}", InterfaceKeyPaths(Bitness::Bits64), false});
  }
  return groups;
}

// Characters that a formatted text would take for references are written as escapes.
std::wstring Formatted(const std::wstring &text) {
  std::wstring result;
  for (wchar_t character : text) {
    if (character == L'[' || character == L']') {
      result += std::wstring(L"[\\") + character + L"]";
    } else {
      result += character;
    }
  }
  return result;
}

// The entry's text with the placeholder file and folder replaced by references to the installed
// ones.
std::optional<std::wstring> InstallerText(const std::optional<std::wstring> &text) {
  if (!text) {
    return std::nullopt;
  }
  if (*text == kPlaceholderFolder) {
    return std::wstring(L"[") + kInstallFolderId + L"]";
  }
  std::wstring result;
  std::size_t start = 0;
  for (std::size_t found; (found = text->find(kPlaceholderFile, start)) != std::wstring::npos;
       start = found + kPlaceholderFile.size()) {
    result += Formatted(text->substr(start, found - start)) + L"[#" + kComponentFileId + L"]";
  }
  result += Formatted(text->substr(start));
  if (result.find(kPlaceholderFolder) != std::wstring::npos) {
    throw std::logic_error("a registry text names the component's folder in a way the installer cannot write");
  }
  return result;
}

// A group goes in the 32-bit view when all of it is the 32-bit classes' own, else in the 64-bit view.
RegistryView ViewOfGroup(const Group &group) {
  const bool thirtyTwo = std::all_of(group.roots.begin(), group.roots.end(), [](const std::wstring &root) {
    return PathInView(root, RegistryView::Bits32).has_value();
  });
  return thirtyTwo ? RegistryView::Bits32 : RegistryView::Bits64;
}

} // namespace

std::optional<std::wstring> PathInView(const std::wstring &path, RegistryView view) {
  const std::wstring classes = kClassesRoot;
  const std::wstring wow = classes + L"\\Wow6432Node";
  if (view == RegistryView::Bits64) {
    return path;
  }
  if (IsBelow(path, wow)) {
    return classes + path.substr(wow.size());
  }
  return std::nullopt;
}

std::vector<InstallerComponent> InstallerComponents() {
  const std::vector<Group> groups = Groups();
  std::vector<InstallerComponent> components;
  for (const Group &group : groups) {
    components.push_back({group.id, group.guid, ViewOfGroup(group), group.holdsFile, {}});
  }
  for (const RegistryEntry &entry : RegistrationEntries(kPlaceholderFile)) {
    std::size_t index = 0;
    while (index < groups.size() && !std::any_of(groups[index].roots.begin(), groups[index].roots.end(),
                                                 [&](const std::wstring &root) { return IsBelow(entry.path, root); })) {
      ++index;
    }
    if (index == groups.size()) {
      throw std::logic_error("a registration entry belongs to no installer component");
    }
    const std::optional<std::wstring> path = PathInView(entry.path, components[index].view);
    if (!path) {
      throw std::logic_error("a registration entry is out of its installer component's registry view");
    }
    components[index].items.push_back({*path, entry.name, InstallerText(entry.text)});
  }
  return components;
}
