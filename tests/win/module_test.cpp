// The module that holds the code and a module's file path.
#include "win/module.h"

#include "tests/support/temp_folder.h"
#include "win/scope_exit.h"
#include "win/unique_handle.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

namespace {

std::wstring Lower(std::wstring text) {
  for (wchar_t &c : text)
    c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool EndsWith(const std::wstring &text, std::wstring_view end) {
  return text.size() >= end.size() && std::wstring_view(text).substr(text.size() - end.size()) == end;
}

TEST(ThisModule, IsTheFileThatHoldsTheCode) {
  // This test program links the code: its module is the program's.
  EXPECT_EQ(ThisModule(), GetModuleHandleW(nullptr));
}

TEST(ModuleFileName, GivesTheWholePathOfAProgramOrALibraryAndFailsForNoModule) {
  const std::wstring program = ModuleFileName(nullptr);
  EXPECT_TRUE(EndsWith(Lower(program), L"\\win_tests.exe")) << testing::PrintToString(program);
  EXPECT_EQ(program, ModuleFileName(ThisModule()));
  EXPECT_EQ(program.find(L'\0'), std::wstring::npos);
  EXPECT_TRUE(EndsWith(Lower(ModuleFileName(GetModuleHandleW(L"kernel32.dll"))), L"\\kernel32.dll"));
  // An address that is no module's.
  HMODULE none = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x10));
  try {
    ModuleFileName(none);
    FAIL() << "no exception";
  } catch (const HResultError &error) {
    EXPECT_EQ(error.Code(), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  }
}

// Past MAX_PATH the system cuts the path to the buffer, so the whole path comes only from a
// larger one: a library loaded from a deep folder.
TEST(ModuleFileName, GivesAPathLongerThanMaxPathWhole) {
  const std::wstring program = ModuleFileName(nullptr);
  const std::wstring library = program.substr(0, program.rfind(L'\\')) + L"\\module_test_library.dll";
  const TempFolder base;
  std::wstring folder = L"\\\\?\\" + base.Path();
  std::vector<std::wstring> made;
  const ScopeExit removeMade([&] {
    for (auto path = made.rbegin(); path != made.rend(); ++path) {
      if (!DeleteFileW(path->c_str()))
        RemoveDirectoryW(path->c_str());
    }
  });
  for (int depth = 0; depth < 3; ++depth) {
    folder += L"\\" + std::wstring(100, static_cast<wchar_t>(L'a' + depth));
    CheckWin32(CreateDirectoryW(folder.c_str(), nullptr) != FALSE, "CreateDirectoryW");
    made.push_back(folder);
  }
  const std::wstring copy = folder + L"\\module_test_library.dll";
  CheckWin32(CopyFileW(library.c_str(), copy.c_str(), TRUE) != FALSE, "CopyFileW");
  made.push_back(copy);
  {
    const UniqueModule loaded(LoadLibraryW(copy.c_str()));
    ASSERT_TRUE(loaded) << GetLastError();
    const std::wstring path = ModuleFileName(loaded.get());
    EXPECT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
    EXPECT_TRUE(EndsWith(path, copy.substr(4))) << testing::PrintToString(path);
  }
}

} // namespace
