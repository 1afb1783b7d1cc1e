/*
 * Reads the registry entries of the component under the machine's classes into one sorted map,
 * words the differences between two such maps, and puts a registration back at the end of a scope.
 * ReadRegistrationState merges shallow and whole readings of both class roots, then evens out the
 * one value that may differ between runs. RegistrationKept works apart from the map: it looks at
 * the class through HKEY_CLASSES_ROOT and calls the component's own DllRegisterServer.
 */
#include "tests/faults/registration_state.h"

#include "tests/hosts/ocx_module.h"
#include "tests/registration/registry_snapshot.h"
#include "win/unique_handle.h"

#include "interface/vostrel_h.h"

#include <windows.h>

#include <array>
#include <vector>

namespace {
// Gives the braced form that registry keys use; its 38 characters and the NUL fit the 64 units.
std::wstring GuidText(const GUID &guid) {
  std::array<wchar_t, 64> text{};
  StringFromGUID2(guid, text.data(), static_cast<int>(text.size()));
  return text.data();
}

// A 32-bit registration's classes go to the Wow6432Node copy of the machine's classes; the
// snapshots read the 64-bit view, where both are seen by their own names.
std::vector<std::wstring> ClassRoots() { return {L"Software\\Classes", L"Software\\Classes\\Wow6432Node"}; }

void AddWhole(RegistrationState &state, const std::wstring &path) {
  const RegistrySnapshot snapshot(HKEY_LOCAL_MACHINE, path);
  // insert leaves an entry that is already in the map as it is, so the first reading of an item
  // wins.
  state.insert(snapshot.items().begin(), snapshot.items().end());
}

// The key's own values and the names of its sub-keys.
void AddShallow(RegistrationState &state, const std::wstring &path) {
  UniqueRegistryKey key;
  // A key that cannot be opened adds nothing, so a missing key shows in a comparison as missing
  // entries. The 64-bit view is asked for so that test programs of both bitnesses read the same
  // keys.
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS) {
    return;
  }
  std::array<wchar_t, 256> name{};
  for (DWORD index = 0;; ++index) {
    // The call takes the buffer's capacity here and overwrites it with the name's length, so it
    // has to be set again on each pass.
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(key.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    state[path + L"\\" + std::wstring(name.data(), length)] = L"key";
  }
  std::vector<BYTE> data(4096);
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    DWORD size = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key.get(), index, name.data(), &length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
      break;
    }
    // The "=" keeps a value apart from a sub-key of the same name, and the type number makes a
    // change of type alone count as a difference. The bytes are taken as UTF-16 units whatever the
    // type: a REG_DWORD becomes "4:" and two units.
    state[path + L"\\=" + std::wstring(name.data(), length)] =
        std::to_wstring(type) + L":" + std::wstring(reinterpret_cast<const wchar_t *>(data.data()), size / 2);
  }
}

std::string Narrow(const std::wstring &text) {
  std::string narrow;
  for (wchar_t c : text) {
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return narrow;
}
} // namespace

RegistrationState ReadRegistrationState() {
  RegistrationState state;
  for (const std::wstring &classes : ClassRoots()) {
    AddShallow(state, classes + L"\\CLSID");
    AddShallow(state, classes + L"\\TypeLib");
    AddShallow(state, classes + L"\\Interface");
    AddWhole(state, classes + L"\\CLSID\\" + GuidText(CLSID_NormDialog));
    AddWhole(state, classes + L"\\TypeLib\\" + GuidText(LIBID_Vostrel));
    AddWhole(state, classes + L"\\Interface\\" + GuidText(IID__NormDialog));
    AddWhole(state, classes + L"\\Interface\\" + GuidText(DIID___NormDialog));
    AddWhole(state, classes + L"\\Vostrel.NormDialog");
  }
  // Both bitnesses' registrations share the type library's key, and its HELPDIR names the folder
  // of whichever file registered last; another test's registration of the other bitness may stand
  // while the harness registers and removes this one. The value's presence is compared, not its
  // folder.
  const std::wstring helpFolder = L"\\HELPDIR\\=";
  for (auto &[item, value] : state) {
    // The size test comes first because the subtraction below is unsigned and would wrap for an
    // item shorter than the suffix.
    if (item.size() >= helpFolder.size() &&
        item.compare(item.size() - helpFolder.size(), helpFolder.size(), helpFolder) == 0) {
      value = L"a folder";
    }
  }
  return state;
}

std::string RegistrationDifferences(const RegistrationState &before, const RegistrationState &later, int lines) {
  std::string text;
  int shown = 0;
  auto note = [&](const char *what, const std::wstring &item) {
    // The count goes on past the limit so that the end can tell the rest: 8 differences with 6
    // lines end in "; 2 more".
    if (shown++ < lines) {
      text += std::string(text.empty() ? "" : "; ") + what + " " + Narrow(item);
    }
  };
  for (const auto &[item, value] : before) {
    const auto found = later.find(item);
    if (found == later.end()) {
      note("gone:", item);
    } else if (found->second != value) {
      note("changed:", item);
    }
  }
  for (const auto &[item, value] : later) {
    if (before.find(item) == before.end()) {
      note("added:", item);
    }
  }
  if (shown > lines) {
    text += "; " + std::to_string(shown - lines) + " more";
  }
  return text;
}

// The registration is looked up once, here, so the object has to be made before the first case
// that registers or unregisters.
RegistrationKept::RegistrationKept() {
  UniqueRegistryKey key;
  const std::wstring path = L"CLSID\\" + GuidText(CLSID_NormDialog) + L"\\InprocServer32";
  registered_ = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

RegistrationKept::~RegistrationKept() {
  if (!registered_) {
    return;
  }
  const OcxModule ocx;
  using RegistrationCall = HRESULT(STDAPICALLTYPE *)();
  const auto registerServer =
      reinterpret_cast<RegistrationCall>(reinterpret_cast<void *>(GetProcAddress(ocx.Handle(), "DllRegisterServer")));
  if (registerServer != nullptr) {
    registerServer();
  }
}
