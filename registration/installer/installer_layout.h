#pragma once

#include "registration/registration_layout.h"

#include <optional>
#include <string>
#include <vector>

// The registry part of an installer package for this build's component file, taken from the same
// list of entries that regsvr32 writes (RegistrationEntries) and grouped into the components that
// Windows Installer installs and counts one by one.
//
// The keys of this bitness's class go with the file, and its type library file entry in a
// component of its own; both are the package's own. The keys the 32- and 64-bit copies share (the
// programmatic identifier, the type library version key, the interfaces as each bitness sees
// them) form components with the same identifier in both packages, so the installer keeps them
// until the last package goes.

enum class RegistryView { Bits32, Bits64 };

// One registry item, as Windows Installer writes it: the path is for the component's view, and
// the text is formatted (file and folder references in brackets).
struct InstallerRegistryItem {
  std::wstring path;                // below HKEY_LOCAL_MACHINE
  std::wstring name;                // empty: the key's default value
  std::optional<std::wstring> text; // none: a key without a value
};

struct InstallerComponent {
  std::wstring id;   // the component's name in the package
  std::wstring guid; // the same for a shared component in both packages and in every version
  RegistryView view;
  bool holdsFile; // the component file's own component; the file is its key path
  std::vector<InstallerRegistryItem> items;
};

// The name of the component file in the package's File table, and the folder it is installed in.
inline constexpr wchar_t kComponentFileId[] = L"VostrelOcx";
inline constexpr wchar_t kInstallFolderId[] = L"INSTALLFOLDER";

// The path of a key of the 64-bit view as a program of `view` names it: a 32-bit program reaches
// Classes\Wow6432Node\X as Classes\X. Every other key goes in the 64-bit view with its path as
// regsvr32 writes it: through the 32-bit view, Wine puts a new programmatic identifier below
// Wow6432Node, where 64-bit hosts never look. Nothing when the 32-bit view is asked for a key
// outside Wow6432Node.
std::optional<std::wstring> PathInView(const std::wstring &path, RegistryView view);

// The components of this build's package. Throws std::logic_error when an entry of the layout
// belongs to none of them, so that a new kind of entry cannot be left out of the package.
std::vector<InstallerComponent> InstallerComponents();
