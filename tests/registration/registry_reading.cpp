#include "tests/registration/registry_reading.h"

#include "win/unique_handle.h"

std::wstring ClassesRootOf(bool sixtyFourBit) {
  return sixtyFourBit ? L"Software\\Classes" : L"Software\\Classes\\Wow6432Node";
}

bool TestProcessIs64Bit() { return sizeof(void *) == 8; }

std::optional<std::wstring> ReadText(HKEY root, const std::wstring &path, const std::wstring &name) {
  UniqueRegistryKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = 0;
  DWORD size = 0;
  const wchar_t *valueName = name.empty() ? nullptr : name.c_str();
  if (RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
    return std::nullopt;
  }
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE *>(text.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

bool KeyExists(HKEY root, const std::wstring &path) {
  UniqueRegistryKey key;
  return RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put()) == ERROR_SUCCESS;
}

bool SameText(const std::wstring &left, const std::wstring &right) {
  return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                              static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}
