// The common controls and oleacc, loaded by the toolkit from the system folder: a load that fails
// is an error of the call that needed it (an exception with the loader's error, a false, no
// object), never a crash, and a later call loads them; once loaded they come from the system
// folder and stay one set of functions.
#include "dialog/toolkit/image_list.h"
#include "dialog/toolkit/system_libraries.h"
#include "dialog/toolkit/toolkit_module.h"
#include "win/hresult.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

namespace {

using LoadLibraryExFunction = HMODULE(WINAPI *)(LPCWSTR, HANDLE, DWORD);

LoadLibraryExFunction realLoad = nullptr;
int failedLoads = 0;

HMODULE WINAPI FailingLoad(LPCWSTR, HANDLE, DWORD) {
  ++failedLoads;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// The slot of this program's import address table that its calls to kernel32's LoadLibraryExW
// go through (the toolkit is linked into the program).
void **LoadLibraryExSlot() {
  auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY &imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto *descriptor = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    std::string dll = reinterpret_cast<const char *>(base + descriptor->Name);
    for (char &letter : dll)
      letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (dll != "kernel32.dll")
      continue;
    auto *names = reinterpret_cast<const IMAGE_THUNK_DATA *>(base + descriptor->OriginalFirstThunk);
    auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + descriptor->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
      if (std::string(reinterpret_cast<const char *>(byName->Name)) == "LoadLibraryExW")
        return reinterpret_cast<void **>(&slots->u1.Function);
    }
  }
  return nullptr;
}

void Put(void **slot, void *function) {
  DWORD previous = 0;
  ASSERT_TRUE(VirtualProtect(slot, sizeof(void *), PAGE_READWRITE, &previous));
  *slot = function;
  VirtualProtect(slot, sizeof(void *), previous, &previous);
}

// While it lives, every LoadLibraryExW of the program fails as a missing file does.
class FailingLoads {
public:
  FailingLoads() : slot_(LoadLibraryExSlot()) {
    EXPECT_NE(slot_, nullptr) << "the program imports no LoadLibraryExW";
    if (slot_ == nullptr)
      return;
    realLoad = reinterpret_cast<LoadLibraryExFunction>(*slot_);
    Put(slot_, reinterpret_cast<void *>(&FailingLoad));
  }
  ~FailingLoads() {
    if (slot_ != nullptr)
      Put(slot_, reinterpret_cast<void *>(realLoad));
  }
  FailingLoads(const FailingLoads &) = delete;
  FailingLoads &operator=(const FailingLoads &) = delete;

private:
  void **slot_;
};

std::wstring ModulePathOf(const void *function) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(function), &module))
    return L"(no module)";
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  std::wstring lower(path, length);
  for (wchar_t &letter : lower)
    letter = static_cast<wchar_t>(std::towlower(letter));
  return lower;
}

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  std::wstring lower(folder, length);
  for (wchar_t &letter : lower)
    letter = static_cast<wchar_t>(std::towlower(letter));
  return lower + L"\\";
}

TEST(SystemLibraries, AFailedLoadIsAnErrorOfTheCallThatNeededItAndALaterCallLoads) {
  {
    const FailingLoads failing;
    EXPECT_EQ(CommonControls(), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(Accessibility(), nullptr);
    EXPECT_FALSE(PrepareCommonControls());
    try {
      const ImageList images(16, 16, 0xC0C0C0);
      ADD_FAILURE() << "an image list without the common controls";
    } catch (const HResultError &error) {
      EXPECT_EQ(error.Code(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)) << error.what();
    }
    EXPECT_GE(failedLoads, 3);
  }
  const CommonControlsFunctions *commonControls = CommonControls();
  ASSERT_NE(commonControls, nullptr);
  EXPECT_EQ(CommonControls(), commonControls) << "loaded once";
  EXPECT_TRUE(PrepareCommonControls());
  const AccessibilityFunctions *accessibility = Accessibility();
  ASSERT_NE(accessibility, nullptr);
  // The system's files (the common controls 6 live below the Windows folder, in its side-by-side
  // store), not the program's folder's.
  for (const void *function : {reinterpret_cast<const void *>(commonControls->ImageList_Create),
                               reinterpret_cast<const void *>(accessibility->LresultFromObject)}) {
    const std::wstring path = ModulePathOf(function);
    EXPECT_EQ(path.rfind(WindowsFolder(), 0), 0u) << testing::PrintToString(path);
  }
  const ImageList images(16, 16, 0xC0C0C0);
  EXPECT_NE(images.Handle(), nullptr);
}

} // namespace
