// The module that holds the code and a module's file path.
#include "win/module.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>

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

} // namespace
