#pragma once

#include <windows.h>

#include <map>
#include <string>

// Every key and value below one registry path (64-bit view), to tell what a registration left.
class RegistrySnapshot {
public:
  RegistrySnapshot(HKEY root, const std::wstring &path);

  // The keys and values in which `later` differs from this one, one per line; empty when none.
  std::wstring DifferencesTo(const RegistrySnapshot &later) const;

  // Key path, then "\\=name" for each value; the data is the value's type and bytes as text.
  const std::map<std::wstring, std::wstring> &items() const { return items_; }

private:
  void Add(HKEY key, const std::wstring &path);

  std::map<std::wstring, std::wstring> items_;
};
