// The names that late-bound hosts call: each leads to the control's fixed dispatch identifier,
// whatever the letter case, as script languages without case rely on.
#include "tests/hosts/ocx_module.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Member {
  const wchar_t *name;
  DISPID id;
};

constexpr Member kMembers[] = {
    {L"ShowOpen", 0x6003000b},      {L"InitDir", 0x68030009},       {L"FileCount", 0x68030008},
    {L"FileNameArray", 0x68030007}, {L"DialogCaption", 0x68030006}, {L"DirectoriesOnly", 0x68030005},
    {L"Filter", 0x68030004},        {L"FilterIndex", 0x68030003},   {L"Cancelled", 0x68030002},
    {L"DialogX", 0x68030001},       {L"DialogY", 0x68030000},
};

DISPID IdOf(IDispatch *dispatch, std::wstring name, HRESULT &result) {
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  result = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  return id;
}

TEST(DispatchNamesTest, EveryMemberNameGivesItsDispatchIdentifierInAnyLetterCase) {
  const ComApartment apartment;
  const OcxModule ocx;
  auto dispatch = ocx.CreateControl().try_as<IDispatch>();
  ASSERT_TRUE(dispatch);
  for (const Member &member : kMembers) {
    std::wstring upper(member.name);
    std::wstring lower(member.name);
    for (wchar_t &c : upper) {
      c = towupper(c);
    }
    for (wchar_t &c : lower) {
      c = towlower(c);
    }
    for (const std::wstring &name : {std::wstring(member.name), upper, lower}) {
      SCOPED_TRACE(testing::PrintToString(name));
      HRESULT result = E_FAIL;
      const DISPID id = IdOf(dispatch.get(), name, result);
      EXPECT_EQ(result, S_OK) << HresultText(result);
      EXPECT_EQ(id, member.id);
    }
  }
  HRESULT result = S_OK;
  IdOf(dispatch.get(), L"NoSuchMember", result);
  EXPECT_EQ(result, DISP_E_UNKNOWNNAME) << HresultText(result);
}
} // namespace
