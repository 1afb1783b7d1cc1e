#include "tests/packaging/package_support.h"

#include "tests/registration/registry_snapshot.h"
#include "tests/support/item_differences.h"
#include "tests/support/program_run.h"
#include "tests/support/test_files.h"
#include "win/unique_handle.h"

#include <msi.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// The upgrade families of the packages, as installer_source writes them.
constexpr wchar_t kUpgradeCode32[] = L"{C9AA399D-A6D7-43B4-AB95-93425583B87F}";
constexpr wchar_t kUpgradeCode64[] = L"{EE1CCECA-F249-4633-A77B-A8673AF58A85}";

constexpr wchar_t kSampleCaption[] = L"NormDialog sample";

// The vendor's packages of the fixture, as tests/packaging/vendor_product.wxs names them: built
// from this release's bundle (family A) and from the older one's (B).
constexpr wchar_t kVendorProduct32[] = L"{6F0D3A52-1B7C-4E29-9D61-0C2B8E4F7A32}";
constexpr wchar_t kVendorProduct64[] = L"{6F0D3A52-1B7C-4E29-9D61-0C2B8E4F7A64}";
constexpr wchar_t kOlderVendorProduct32[] = L"{6F0D3A52-1B7C-4E29-9D61-0C2B8E4F7B32}";
constexpr wchar_t kOlderVendorProduct64[] = L"{6F0D3A52-1B7C-4E29-9D61-0C2B8E4F7B64}";

std::wstring Environment(const wchar_t *name) {
  wchar_t value[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

std::wstring SystemFolderOf(Arch arch) {
  wchar_t folder[MAX_PATH];
  const UINT length = Is64(arch) ? GetSystemDirectoryW(folder, MAX_PATH) : GetSystemWow64DirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length);
}

std::wstring Widened(const std::string &text) { return std::wstring(text.begin(), text.end()); }

std::wstring Quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

bool StartsWith(const std::wstring &text, const std::wstring &start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

BOOL CALLBACK FindCancelButton(HWND child, LPARAM found) {
  wchar_t text[32];
  GetWindowTextW(child, text, ARRAYSIZE(text));
  if (std::wstring(text) == L"&Cancel") { // C is its access key
    *reinterpret_cast<HWND *>(found) = child;
    return FALSE;
  }
  return TRUE;
}

void AddEntries(const std::wstring &folder, std::set<std::wstring> &entries) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") {
      continue;
    }
    entries.insert(folder + L"\\" + name);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      AddEntries(folder + L"\\" + name, entries);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

} // namespace

std::wstring PackageFile(Arch arch) {
  return TestFile(L"dist\\NormDialog-" + PackageVersion() + L"-" + ArchName(arch) + L".msi");
}

std::wstring OlderPackageFile(Arch arch) {
  return TestFile(L"packaging-tests\\older\\NormDialog-" + OlderPackageVersion() + L"-" + ArchName(arch) + L".msi");
}

std::wstring PackageVersion() { return PACKAGE_VERSION; }
std::wstring OlderPackageVersion() { return OLDER_PACKAGE_VERSION; }

std::wstring RemadePackageFile(Arch arch) {
  return TestFile(L"packaging-tests\\again\\NormDialog-" + PackageVersion() + L"-" + ArchName(arch) + L".msi");
}

std::wstring ProgramFilesFolderOf(Arch arch) {
  return Environment(Is64(arch) ? L"ProgramW6432" : L"ProgramFiles(x86)");
}

std::wstring VendorPackageFile(Arch arch) {
  return TestFile(std::wstring(L"packaging-tests\\vendor-") + ArchName(arch) + L".msi");
}

std::wstring OlderVendorPackageFile(Arch arch) {
  return TestFile(std::wstring(L"packaging-tests\\older-vendor-") + ArchName(arch) + L".msi");
}

std::wstring FileVersionOf(const std::wstring &file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<BYTE> record(size);
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, record.data()) ||
      !VerQueryValueW(record.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) || fixed == nullptr) {
    return L"(no version)";
  }
  return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) +
         L"." + std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
         std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

bool VendorPackageInstalled(Arch arch) {
  return MsiQueryProductStateW(Is64(arch) ? kVendorProduct64 : kVendorProduct32) == INSTALLSTATE_DEFAULT;
}

void DeleteProgIdKeys() {
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Classes", 0, KEY_ALL_ACCESS | view, &opened) == ERROR_SUCCESS) {
      const UniqueRegistryKey classes(opened);
      RegDeleteTreeW(classes.get(), L"Vostrel.NormDialog");
    }
  }
}

std::wstring InstalledComponentFile(Arch arch) { return ProgramFilesFolderOf(arch) + L"\\NormDialog\\Vostrel.ocx"; }

std::wstring SampleProgram(Arch arch) {
  return TestFile(std::wstring(L"packaging-tests\\sample-") + ArchName(arch) + L"\\show_open.exe");
}

std::wstring RegistrationFreeSampleProgram(Arch arch) {
  return TestFile(std::wstring(L"packaging-tests\\sample-") + ArchName(arch) + L"-registration-free\\show_open.exe");
}

std::wstring OlderRegistrationFreeSampleProgram(Arch arch) {
  return TestFile(std::wstring(L"packaging-tests\\older-sample-") + ArchName(arch) +
                  L"-registration-free\\show_open.exe");
}

DWORD Msiexec(const std::wstring &arguments) {
  const ProgramRun run =
      RunProgram(Quoted(SystemFolderOf(Arch::X64) + L"\\msiexec.exe") + L" " + arguments + L" /qn", 120000);
  if (!run.started || !run.finished) {
    throw std::runtime_error("msiexec did not start or did not end");
  }
  return run.exitCode;
}

std::vector<std::wstring> InstalledProducts(Arch arch) {
  std::vector<std::wstring> products;
  wchar_t product[39];
  for (DWORD index = 0;
       MsiEnumRelatedProductsW(Is64(arch) ? kUpgradeCode64 : kUpgradeCode32, 0, index, product) == ERROR_SUCCESS;
       ++index) {
    products.push_back(product);
  }
  return products;
}

std::wstring InstalledVersion(const std::wstring &productCode) {
  wchar_t version[64];
  DWORD length = ARRAYSIZE(version);
  if (MsiGetProductInfoW(productCode.c_str(), INSTALLPROPERTY_VERSIONSTRING, version, &length) != ERROR_SUCCESS) {
    return L"(no version)";
  }
  return std::wstring(version, length);
}

void RemoveInstalledProducts() {
  for (const wchar_t *vendor : {kVendorProduct32, kVendorProduct64, kOlderVendorProduct32, kOlderVendorProduct64}) {
    if (MsiQueryProductStateW(vendor) == INSTALLSTATE_DEFAULT) {
      Msiexec(std::wstring(L"/x ") + vendor);
    }
  }
  for (Arch arch : {Arch::X86, Arch::X64}) {
    for (const std::wstring &product : InstalledProducts(arch)) {
      Msiexec(L"/x " + product);
    }
  }
}

std::wstring ScriptHostProblem(Arch arch, const std::wstring &componentFile) {
  const std::wstring script = TestFile(L"scripts\\installed_control.vbs");
  const ProgramRun run = RunProgram(Quoted(SystemFolderOf(arch) + L"\\cscript.exe") + L" //nologo " + Quoted(script) +
                                        L" " + (Is64(arch) ? L"AMD64" : L"x86") + L" " + Quoted(componentFile),
                                    60000);
  // cscript ends with 0 even when the script died, so its summary line decides.
  const std::string output = run.output;
  const std::size_t lastLine = output.find_last_of('\n', output.size() > 1 ? output.size() - 2 : 0);
  const std::string summary = output.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
  const bool passed = summary.find(" passed, 0 failed") != std::string::npos && summary[0] != '0';
  if (run.finished && run.exitCode == 0 && passed) {
    return L"";
  }
  return L"cscript (" + std::wstring(ArchName(arch)) + L") exit code " + std::to_wstring(run.exitCode) +
         (run.finished ? L"" : L", ended after the time limit") + L", output:\n" + Widened(output);
}

std::wstring ScriptSampleCommand(Arch host, const wchar_t *script) {
  return Quoted(SystemFolderOf(host) + L"\\cscript.exe") + L" //nologo " +
         Quoted(TestFile(L"dist\\NormDialog-" + PackageVersion() + L"\\samples\\" + script));
}

std::wstring CancelledSampleProblem(const std::wstring &commandLine) {
  bool pressed = false;
  const ProgramRun run = RunProgram(commandLine, 60000, [&] {
    const HWND dialog = FindWindowW(nullptr, kSampleCaption);
    HWND cancel = nullptr;
    if (dialog != nullptr) {
      EnumChildWindows(dialog, FindCancelButton, reinterpret_cast<LPARAM>(&cancel));
    }
    if (cancel == nullptr) {
      return true; // not shown yet
    }
    PostMessageW(cancel, BM_CLICK, 0, 0);
    pressed = true;
    return false;
  });
  if (run.started && run.finished && pressed && run.exitCode == 0 && run.output == "Cancelled\n") {
    return L"";
  }
  return L"sample " + commandLine + L": " + (pressed ? L"Cancel pressed" : L"no dialog with Cancel seen") +
         L", exit code " + std::to_wstring(run.exitCode) + (run.finished ? L"" : L", ended after the time limit") +
         L", output:\n" + Widened(run.output);
}

std::wstring ScriptSampleFailure(Arch host, const wchar_t *script) {
  const ProgramRun run = RunProgram(ScriptSampleCommand(host, script), 60000);
  return run.finished && run.exitCode == 1 ? Widened(run.output) : L"";
}

void RemoveFolder(const std::wstring &folder) {
  // SHFileOperation wants the path ended by two NULs.
  const std::wstring from = folder + L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NO_UI;
  SHFileOperationW(&operation);
}

RegistryItems MachineClasses() {
  const std::wstring classes = L"Software\\Classes";
  const std::wstring installer = classes + L"\\Installer";
  const RegistrySnapshot snapshot(HKEY_LOCAL_MACHINE, classes);
  RegistryItems items;
  for (const auto &[path, data] : snapshot.items()) {
    if (path != installer && !StartsWith(path, installer + L"\\")) {
      items[path] = data;
    }
  }
  return items;
}

std::wstring DifferencesBetween(const RegistryItems &before, const RegistryItems &after) {
  return ItemDifferences(before, after, GoneLines::ItemAndData);
}

RegistryItems UninstallEntries() {
  RegistryItems items;
  for (const wchar_t *path : {L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                              L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}) {
    const RegistrySnapshot snapshot(HKEY_LOCAL_MACHINE, path);
    items.insert(snapshot.items().begin(), snapshot.items().end());
  }
  return items;
}

std::set<std::wstring> ProgramFilesEntries() {
  std::set<std::wstring> entries;
  for (Arch arch : {Arch::X86, Arch::X64}) {
    AddEntries(ProgramFilesFolderOf(arch), entries);
  }
  return entries;
}

std::wstring DifferencesBetween(const std::set<std::wstring> &before, const std::set<std::wstring> &after) {
  std::wstring differences;
  for (const std::wstring &entry : before) {
    if (!after.contains(entry)) {
      differences.append(L"gone: ").append(entry).append(L"\n");
    }
  }
  for (const std::wstring &entry : after) {
    if (!before.contains(entry)) {
      differences.append(L"added: ").append(entry).append(L"\n");
    }
  }
  return differences;
}
