#include "registration/registry_operations.h"

#include "win/unique_handle.h"

#include <vector>

namespace {

bool IsMissing(LSTATUS status) { return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND; }

std::wstring ParentPath(const std::wstring &path) {
  const std::size_t separator = path.rfind(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

LSTATUS DeleteSubkeys(HKEY key, REGSAM view) {
  // Collect the names first: deleting while enumerating shifts the indexes.
  std::vector<std::wstring> names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = ARRAYSIZE(name);
    const LSTATUS status = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) {
      break;
    }
    if (status != ERROR_SUCCESS) {
      return status;
    }
    names.emplace_back(name, length);
  }
  for (const std::wstring &child : names) {
    if (const LSTATUS status = DeleteKeyTree(key, child, view); status != ERROR_SUCCESS) {
      return status;
    }
  }
  return ERROR_SUCCESS;
}

} // namespace

LSTATUS WriteText(HKEY root, const std::wstring &path, const std::wstring &name, const std::wstring &text,
                  REGSAM view) {
  UniqueRegistryKey key;
  LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE | view,
                                   nullptr, key.put(), nullptr);
  if (status != ERROR_SUCCESS) {
    return status;
  }
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE *>(text.c_str()), size);
}

LSTATUS CreateEmptyKey(HKEY root, const std::wstring &path, REGSAM view) {
  UniqueRegistryKey key;
  return RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | view, nullptr,
                         key.put(), nullptr);
}

LSTATUS FindKey(HKEY root, const std::wstring &path, REGSAM view, bool &found) {
  UniqueRegistryKey key;
  const LSTATUS status = RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE | view, key.put());
  found = status == ERROR_SUCCESS;
  return IsMissing(status) ? ERROR_SUCCESS : status;
}

LSTATUS DeleteKeyTree(HKEY root, const std::wstring &path, REGSAM view) {
  {
    UniqueRegistryKey key;
    const LSTATUS status =
        RegOpenKeyExW(root, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE | view, key.put());
    if (IsMissing(status)) {
      return ERROR_SUCCESS;
    }
    if (status != ERROR_SUCCESS) {
      return status;
    }
    if (const LSTATUS children = DeleteSubkeys(key.get(), view); children != ERROR_SUCCESS) {
      return children;
    }
  }
  const LSTATUS status = RegDeleteKeyExW(root, path.c_str(), view, 0);
  return IsMissing(status) ? ERROR_SUCCESS : status;
}

LSTATUS DeleteEmptyParents(HKEY root, const std::wstring &path, const std::wstring &stop, REGSAM view) {
  for (std::wstring parent = ParentPath(path); parent.size() > stop.size(); parent = ParentPath(parent)) {
    DWORD subkeys = 0;
    DWORD values = 0;
    {
      UniqueRegistryKey key;
      LSTATUS status = RegOpenKeyExW(root, parent.c_str(), 0, KEY_QUERY_VALUE | view, key.put());
      if (IsMissing(status)) {
        continue;
      }
      if (status == ERROR_SUCCESS) {
        status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                  nullptr, nullptr, nullptr);
      }
      if (status != ERROR_SUCCESS) {
        return status;
      }
    }
    if (subkeys != 0 || values != 0) {
      return ERROR_SUCCESS;
    }
    if (const LSTATUS status = RegDeleteKeyExW(root, parent.c_str(), view, 0); status != ERROR_SUCCESS) {
      return status;
    }
  }
  return ERROR_SUCCESS;
}
