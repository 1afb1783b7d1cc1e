#include "tests/registration/registration_expectations.h"

#include "tests/registration/registry_reading.h"

namespace {

struct ExpectedText {
  std::wstring path;
  std::wstring name;
  std::wstring text;
};

std::wstring ClassKey(bool sixtyFourBit) { return ClassesRootOf(sixtyFourBit) + L"\\CLSID\\" + kClassId; }

std::wstring TypeLibVersionKey() { return std::wstring(L"Software\\Classes\\TypeLib\\") + kLibraryId + L"\\d.0"; }

std::wstring TypeLibFileKey(bool sixtyFourBit) {
  return TypeLibVersionKey() + (sixtyFourBit ? L"\\0\\win64" : L"\\0\\win32");
}

std::wstring Check(HKEY root, const std::vector<ExpectedText> &expectations) {
  std::wstring problems;
  for (const ExpectedText &expected : expectations) {
    const auto actual = ReadText(root, expected.path, expected.name);
    if (!actual || !SameText(*actual, expected.text)) {
      problems += expected.path + L" [" + expected.name + L"] is " + (actual ? L"\"" + *actual + L"\"" : L"missing") +
                  L", not \"" + expected.text + L"\"\n";
    }
  }
  return problems;
}

} // namespace

std::wstring MissingRegistration(HKEY root, bool sixtyFourBit, const std::wstring &componentFile) {
  const std::wstring key = ClassKey(sixtyFourBit);
  std::wstring problems = Check(root, {
                                          {key, L"", L"NormDialog"},
                                          {key + L"\\InprocServer32", L"", componentFile},
                                          {key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
                                          {key + L"\\ProgID", L"", kProgId},
                                          {key + L"\\MiscStatus\\1", L"", L"132497"},
                                          {key + L"\\ToolboxBitmap32", L"", componentFile + L", 30000"},
                                          {key + L"\\TypeLib", L"", kLibraryId},
                                          {key + L"\\Version", L"", L"13.0"},
                                          {TypeLibFileKey(sixtyFourBit), L"", componentFile},
                                      });
  if (!KeyExists(root, key + L"\\Control")) {
    problems += key + L"\\Control is missing\n";
  }
  return problems;
}

std::wstring LeftoverRegistration(HKEY root, bool sixtyFourBit) {
  std::wstring problems;
  for (const std::wstring &key : {ClassKey(sixtyFourBit), TypeLibFileKey(sixtyFourBit)}) {
    if (KeyExists(root, key)) {
      problems += key + L" is still there\n";
    }
  }
  return problems;
}

std::wstring MissingSharedKeys(HKEY root) {
  std::vector<ExpectedText> expectations = {
      {std::wstring(L"Software\\Classes\\") + kProgId + L"\\CLSID", L"", kClassId},
      {TypeLibVersionKey(), L"", L"Vostrel"},
      {TypeLibVersionKey() + L"\\FLAGS", L"", L"2"},
  };
  // The universal marshaler for the dual interface, the IDispatch proxy for the dispinterface.
  const std::pair<const wchar_t *, const wchar_t *> interfaces[] = {
      {kInterfaceId, L"{00020424-0000-0000-C000-000000000046}"},
      {kEventInterfaceId, L"{00020420-0000-0000-C000-000000000046}"},
  };
  for (bool sixtyFourBit : {false, true}) {
    for (const auto &[iid, proxy] : interfaces) {
      const std::wstring key = ClassesRootOf(sixtyFourBit) + L"\\Interface\\" + iid;
      expectations.push_back({key + L"\\ProxyStubClsid32", L"", proxy});
      expectations.push_back({key + L"\\TypeLib", L"", kLibraryId});
      expectations.push_back({key + L"\\TypeLib", L"Version", L"d.0"});
    }
  }
  return Check(root, expectations);
}
