#include "helpers/extended_path.h"

#include <vector>

namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

bool HasDrive(std::wstring_view path) { return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':'; }

bool IsUnc(std::wstring_view path) { return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]); }

bool StartsWithIgnoringSlashes(std::wstring_view path, std::wstring_view prefix) {
  if (path.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const bool same = prefix[i] == L'\\' ? IsSeparator(path[i]) : path[i] == prefix[i];
    if (!same)
      return false;
  }
  return true;
}

// The components between separators, empty ones dropped.
std::vector<std::wstring_view> Components(std::wstring_view path) {
  std::vector<std::wstring_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start)
        parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The root of a full path in the ordinary form: C:\ or \\server\share\ (as much as it holds).
std::wstring RootOf(std::wstring_view fullPath) {
  if (HasDrive(fullPath))
    return std::wstring(fullPath.substr(0, 2)) + L'\\';
  if (IsUnc(fullPath)) {
    const std::vector<std::wstring_view> parts = Components(fullPath);
    std::wstring root = L"\\\\";
    for (std::size_t i = 0; i < parts.size() && i < 2; ++i)
      root.append(parts[i]).push_back(L'\\');
    return root;
  }
  return L"\\";
}

std::wstring Joined(std::wstring_view base, std::wstring_view rest) {
  std::wstring joined(base);
  if (rest.empty())
    return joined;
  if (joined.empty() || !IsSeparator(joined.back()))
    joined.push_back(L'\\');
  joined.append(rest);
  return joined;
}

// The full path of a relative one: what it means against the current folder.
std::wstring MadeFull(std::wstring_view path, std::wstring_view currentFolder) {
  if (HasDrive(path)) { // D:name
    const bool sameDrive = HasDrive(currentFolder) && UpperAscii(currentFolder[0]) == UpperAscii(path[0]);
    const std::wstring base = sameDrive ? std::wstring(currentFolder) : std::wstring(path.substr(0, 2)) + L'\\';
    return Joined(base, path.substr(2));
  }
  if (!path.empty() && IsSeparator(path[0])) // \name
    return Joined(RootOf(currentFolder), path.substr(1));
  return Joined(currentFolder, path);
}

// Resolves "." and ".." over the components, never above the first `fixed` ones (the share).
std::vector<std::wstring_view> Resolved(const std::vector<std::wstring_view> &parts, std::size_t fixed) {
  std::vector<std::wstring_view> kept;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::wstring_view part = parts[i];
    if (i >= fixed && part == L".")
      continue;
    if (i >= fixed && part == L"..") {
      if (kept.size() > fixed)
        kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  return kept;
}

} // namespace

bool IsFullPath(std::wstring_view path) {
  return IsUnc(path) || (HasDrive(path) && path.size() >= 3 && IsSeparator(path[2]));
}

bool IsExtendedLengthPath(std::wstring_view path) { return path.starts_with(kExtendedPrefix); }

bool HasComponentEndingInDotOrSpace(std::wstring_view path) {
  // A scan in place: the dialog asks this of every path it hands out.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i]))
      continue;
    const std::wstring_view part = path.substr(start, i - start);
    start = i + 1;
    if (part.empty() || part == L"." || part == L"..")
      continue;
    if (part.back() == L'.' || part.back() == L' ')
      return true;
  }
  return false;
}

std::wstring ExtendedLengthForm(std::wstring_view path, std::wstring_view currentFolder) {
  if (path.empty() || IsExtendedLengthPath(path) || StartsWithIgnoringSlashes(path, kDevicePrefix))
    return std::wstring(path);
  const std::wstring full = IsFullPath(path) ? std::wstring(path) : MadeFull(path, currentFolder);
  const bool unc = IsUnc(full);
  const std::wstring_view body = unc ? std::wstring_view(full) : std::wstring_view(full).substr(2);
  const std::vector<std::wstring_view> parts = Resolved(Components(body), unc ? 2 : 0);

  std::wstring result(unc ? kExtendedUncPrefix : kExtendedPrefix);
  if (!unc) {
    result.push_back(full[0]);
    result.append(L":\\");
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      result.push_back(L'\\');
    result.append(parts[i]);
  }
  const bool endsInSeparator = IsSeparator(full.back());
  if (endsInSeparator && !parts.empty() && result.back() != L'\\')
    result.push_back(L'\\');
  return result;
}

std::wstring FileSystemPath(std::wstring_view path, std::wstring_view currentFolder) {
  if (path.empty() || IsExtendedLengthPath(path))
    return std::wstring(path);
  std::wstring extended = ExtendedLengthForm(path, currentFolder);
  const bool unc = extended.starts_with(kExtendedUncPrefix);
  // The ordinary full path is the extended one less its prefix (\\ for a share).
  const std::size_t ordinaryLength = extended.size() - (unc ? kExtendedUncPrefix.size() - 2 : kExtendedPrefix.size());
  if (ordinaryLength > kLongestOrdinaryPath || HasComponentEndingInDotOrSpace(path))
    return extended;
  return std::wstring(path);
}

std::wstring HostPath(std::wstring_view path, std::wstring_view currentFolder) {
  if (IsExtendedLengthPath(path) || !HasComponentEndingInDotOrSpace(path))
    return std::wstring(path);
  return ExtendedLengthForm(path, currentFolder);
}
