#include "registration/registration_layout.h"

#include "interface/component_numbers.h"
#include "interface/vostrel_h.h"
#include "win/hresult.h"

#include <cwchar>

namespace {

constexpr wchar_t kProgId[] = L"Vostrel.NormDialog";
constexpr wchar_t kClassName[] = L"NormDialog";
constexpr wchar_t kTypeLibName[] = L"Vostrel";
constexpr WORD kTypeLibMajor = 13;
constexpr WORD kTypeLibMinor = 0;
// The file is listed under the neutral locale: type library lookups for any locale fall back to
// it, and Wine's interface marshaler looks nowhere else.
constexpr wchar_t kTypeLibLocaleKey[] = L"0";
// Proxies built from the type library: the universal marshaler for a dual interface, the
// IDispatch proxy for a dispinterface.
constexpr wchar_t kOleAutomationProxy[] = L"{00020424-0000-0000-C000-000000000046}";
constexpr wchar_t kDispatchProxy[] = L"{00020420-0000-0000-C000-000000000046}";

// A path built from a text that was not written would name another key (the CLSID key itself,
// for an empty identifier): a text that cannot be made is a failure.
std::wstring GuidText(const GUID &guid) {
  wchar_t text[39];
  if (StringFromGUID2(guid, text, ARRAYSIZE(text)) != ARRAYSIZE(text))
    throw HResultError(E_FAIL, "StringFromGUID2 failed");
  return text;
}

// Type library versions are written in hexadecimal ("d.0"), as type library lookups read them.
std::wstring Hex(unsigned value) {
  wchar_t text[16];
  if (std::swprintf(text, ARRAYSIZE(text), L"%x", value) <= 0)
    throw HResultError(E_FAIL, "swprintf failed");
  return text;
}

std::wstring ClassesRootOf(Bitness bitness) {
  if (bitness == Bitness::Bits32 && SystemBitnesses().size() == 2) {
    return std::wstring(kClassesRoot) + L"\\Wow6432Node";
  }
  return kClassesRoot;
}

std::wstring FolderOf(const std::wstring &path) {
  const std::size_t separator = path.rfind(L'\\');
  return separator == std::wstring::npos ? path : path.substr(0, separator);
}

struct InterfaceKey {
  const IID &iid;
  const wchar_t *name;
  const wchar_t *proxy;
};

constexpr InterfaceKey kInterfaces[] = {
    {IID__NormDialog, L"_NormDialog", kOleAutomationProxy},
    {DIID___NormDialog, L"__NormDialog", kDispatchProxy},
};

} // namespace

Bitness ModuleBitness() { return sizeof(void *) == 8 ? Bitness::Bits64 : Bitness::Bits32; }

std::vector<Bitness> SystemBitnesses() {
  if (ModuleBitness() == Bitness::Bits64) {
    return {Bitness::Bits32, Bitness::Bits64};
  }
  // Not knowing is no answer: a 32-bit copy on a 64-bit system writes below its own root.
  BOOL wow64 = FALSE;
  CheckWin32(IsWow64Process(GetCurrentProcess(), &wow64) != FALSE, "IsWow64Process");
  if (wow64) {
    return {Bitness::Bits32, Bitness::Bits64};
  }
  return {Bitness::Bits32};
}

std::wstring ClassKeyPath(Bitness bitness) {
  return ClassesRootOf(bitness) + L"\\CLSID\\" + GuidText(CLSID_NormDialog);
}

std::wstring InProcServerKeyPath(Bitness bitness) { return ClassKeyPath(bitness) + L"\\InprocServer32"; }

std::vector<std::wstring> InterfaceKeyPaths(Bitness bitness) {
  std::vector<std::wstring> paths;
  for (const InterfaceKey &item : kInterfaces) {
    paths.push_back(ClassesRootOf(bitness) + L"\\Interface\\" + GuidText(item.iid));
  }
  return paths;
}

std::wstring ProgIdKeyPath() { return std::wstring(kClassesRoot) + L"\\" + kProgId; }

std::wstring TypeLibVersionKeyPath() {
  return std::wstring(kClassesRoot) + L"\\TypeLib\\" + GuidText(LIBID_Vostrel) + L"\\" + Hex(kTypeLibMajor) + L"." +
         Hex(kTypeLibMinor);
}

std::wstring TypeLibFileKeyPath(Bitness bitness) {
  return TypeLibVersionKeyPath() + L"\\" + kTypeLibLocaleKey + (bitness == Bitness::Bits64 ? L"\\win64" : L"\\win32");
}

std::vector<RegistryEntry> RegistrationEntries(const std::wstring &modulePath) {
  const std::wstring classKey = ClassKeyPath(ModuleBitness());
  const std::wstring libid = GuidText(LIBID_Vostrel);
  const std::wstring typeLibVersion = std::to_wstring(kTypeLibMajor) + L"." + std::to_wstring(kTypeLibMinor);
  std::vector<RegistryEntry> entries = {
      {classKey, L"", kClassName},
      {classKey + L"\\InprocServer32", L"", modulePath},
      {classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {classKey + L"\\ProgID", L"", kProgId},
      {classKey + L"\\Control", L"", std::nullopt},
      {classKey + L"\\MiscStatus", L"", L"0"},
      {classKey + L"\\MiscStatus\\1", L"", std::to_wstring(kMiscStatus)},
      {classKey + L"\\ToolboxBitmap32", L"", modulePath + L", " + std::to_wstring(IDB_TOOLBOX)},
      {classKey + L"\\TypeLib", L"", libid},
      {classKey + L"\\Version", L"", typeLibVersion},
      {ProgIdKeyPath(), L"", kClassName},
      {ProgIdKeyPath() + L"\\CLSID", L"", GuidText(CLSID_NormDialog)},
      {TypeLibVersionKeyPath(), L"", kTypeLibName},
      {TypeLibVersionKeyPath() + L"\\FLAGS", L"", std::to_wstring(LIBFLAG_FCONTROL)},
      {TypeLibVersionKeyPath() + L"\\HELPDIR", L"", FolderOf(modulePath)},
      {TypeLibFileKeyPath(ModuleBitness()), L"", modulePath},
  };
  for (Bitness bitness : SystemBitnesses()) {
    const std::vector<std::wstring> paths = InterfaceKeyPaths(bitness);
    for (std::size_t index = 0; index < paths.size(); ++index) {
      const InterfaceKey &item = kInterfaces[index];
      entries.push_back({paths[index], L"", item.name});
      entries.push_back({paths[index] + L"\\ProxyStubClsid", L"", item.proxy});
      entries.push_back({paths[index] + L"\\ProxyStubClsid32", L"", item.proxy});
      entries.push_back({paths[index] + L"\\TypeLib", L"", libid});
      entries.push_back({paths[index] + L"\\TypeLib", L"Version", Hex(kTypeLibMajor) + L"." + Hex(kTypeLibMinor)});
    }
  }
  return entries;
}
