#include "tests/registration/registry_snapshot.h"

#include "tests/support/item_differences.h"
#include "win/unique_handle.h"

#include <cwchar>
#include <vector>

namespace {

std::wstring Describe(DWORD type, const std::vector<BYTE> &data) {
  std::wstring text = std::to_wstring(type) + L":";
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    text.append(reinterpret_cast<const wchar_t *>(data.data()), data.size() / sizeof(wchar_t));
    return text;
  }
  for (BYTE byte : data) {
    wchar_t digits[4];
    std::swprintf(digits, ARRAYSIZE(digits), L"%02x", byte);
    text += digits;
  }
  return text;
}

} // namespace

RegistrySnapshot::RegistrySnapshot(HKEY root, const std::wstring &path) {
  UniqueRegistryKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, key.put()) == ERROR_SUCCESS) {
    Add(key.get(), path);
  }
}

void RegistrySnapshot::Add(HKEY key, const std::wstring &path) {
  items_[path] = L"key";
  DWORD valueCount = 0;
  DWORD longestName = 0;
  DWORD longestData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, &longestName,
                       &longestData, nullptr, nullptr) != ERROR_SUCCESS) {
    items_[path] = L"unreadable key";
    return;
  }
  std::vector<wchar_t> name(longestName + 2);
  std::vector<BYTE> data(longestData + 2);
  for (DWORD index = 0; index < valueCount; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize) == ERROR_SUCCESS) {
      items_[path + L"\\=" + std::wstring(name.data(), nameLength)] =
          Describe(type, std::vector<BYTE>(data.begin(), data.begin() + dataSize));
    }
  }
  wchar_t child[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = ARRAYSIZE(child);
    if (RegEnumKeyExW(key, index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    UniqueRegistryKey childKey;
    if (RegOpenKeyExW(key, child, 0, KEY_READ | KEY_WOW64_64KEY, childKey.put()) == ERROR_SUCCESS) {
      Add(childKey.get(), path + L"\\" + std::wstring(child, length));
    } else {
      items_[path + L"\\" + std::wstring(child, length)] = L"unopenable key";
    }
  }
}

std::wstring RegistrySnapshot::DifferencesTo(const RegistrySnapshot &later) const {
  return ItemDifferences(items_, later.items_, GoneLines::ItemOnly);
}
