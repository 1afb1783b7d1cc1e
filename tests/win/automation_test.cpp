// The automation owners and the typed variants.
#include "win/automation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UniqueBstr, KeepsNulsAndTheEmptyTextIsNull) {
  UniqueBstr text(std::wstring(L"a\0b", 3));
  EXPECT_EQ(text.view(), std::wstring_view(L"a\0b", 3));
  const UniqueBstr none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_TRUE(none.view().empty());
  UniqueBstr moved(std::move(text));
  EXPECT_EQ(text.get(), nullptr);
  EXPECT_EQ(moved.view().size(), 3u);
  SysFreeString(moved.release());
  EXPECT_EQ(moved.get(), nullptr);
}

// An object a variant holds, whose last Release sets the thread's last error.
class Released final : public IUnknown {
public:
  STDMETHODIMP QueryInterface(REFIID, void **object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override {
    SetLastError(ERROR_INVALID_HANDLE);
    return --references;
  }
  ULONG references = 1;
};

TEST(UniqueVariant, ClearsWhatItHoldsKeepingTheLastErrorAndReleaseHandsItOver) {
  UniqueVariant value = TextVariant(L"held");
  VARIANT given = value.release();
  EXPECT_EQ(value->vt, VT_EMPTY);
  EXPECT_EQ(std::wstring(given.bstrVal), L"held");
  VariantClear(&given);

  Released object;
  value.get()->punkVal = &object;
  value.get()->vt = VT_UNKNOWN;
  SetLastError(ERROR_FILE_NOT_FOUND);
  VARIANT *slot = value.put();
  EXPECT_EQ(object.references, 0u) << "put clears what was held";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(slot->vt, VT_EMPTY);
}

TEST(TypedVariants, HoldTheirValueUnderItsType) {
  const UniqueVariant text = TextVariant(std::wstring(L"a\0b", 3));
  ASSERT_EQ(text->vt, VT_BSTR);
  EXPECT_EQ(UniqueBstr::View(text->bstrVal), std::wstring_view(L"a\0b", 3));
  const UniqueVariant empty = TextVariant(L"");
  ASSERT_EQ(empty->vt, VT_BSTR);
  EXPECT_NE(empty->bstrVal, nullptr) << "an empty string, not a missing one";
  EXPECT_EQ(SysStringLen(empty->bstrVal), 0u);
  const UniqueVariant number = LongVariant(-2147483647 - 1);
  ASSERT_EQ(number->vt, VT_I4);
  EXPECT_EQ(number->lVal, -2147483647 - 1);
  const UniqueVariant truth = BoolVariant(VARIANT_TRUE);
  ASSERT_EQ(truth->vt, VT_BOOL);
  EXPECT_EQ(truth->boolVal, VARIANT_TRUE);
}

TEST(TypedVariants, AnArrayIsTypedByItsElementsAndTakenOver) {
  for (const VARTYPE elements : {VT_VARIANT, VT_I4, VT_BSTR}) {
    SCOPED_TRACE(elements);
    SAFEARRAYBOUND bound{2, 1};
    UniqueSafeArray array(SafeArrayCreate(elements, 1, &bound));
    ASSERT_TRUE(array);
    SAFEARRAY *const held = array.get();
    const UniqueVariant value = ArrayVariant(std::move(array));
    EXPECT_FALSE(array);
    EXPECT_EQ(value->vt, VT_ARRAY | elements);
    EXPECT_EQ(value->parray, held);
  }
  EXPECT_THROW(ArrayVariant(UniqueSafeArray()), HResultError);
}

TEST(SafeArrayDataLock, LocksTheDataForItsLifetime) {
  SAFEARRAYBOUND bound{3, 1};
  UniqueSafeArray array(SafeArrayCreate(VT_I4, 1, &bound));
  ASSERT_TRUE(array);
  {
    const SafeArrayDataLock<LONG> data(array.get());
    data[2] = 42;
    EXPECT_EQ(SafeArrayDestroy(array.get()), DISP_E_ARRAYISLOCKED);
  }
  LONG index = 3;
  LONG element = 0;
  ASSERT_EQ(SafeArrayGetElement(array.get(), &index, &element), S_OK);
  EXPECT_EQ(element, 42);
  EXPECT_THROW(SafeArrayDataLock<LONG>(nullptr), HResultError);
}

} // namespace
