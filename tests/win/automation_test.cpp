// The automation owners, the COM pointer and the HRESULT helpers.
#include "win/automation.h"
#include "win/com_ptr.h"
#include "win/hresult.h"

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

TEST(UniqueVariant, ClearsWhatItHoldsAndReleaseHandsItOver) {
  UniqueVariant value;
  EXPECT_EQ(value->vt, VT_EMPTY);
  value.get()->vt = VT_BSTR;
  value.get()->bstrVal = SysAllocString(L"held");
  VARIANT given = value.release();
  EXPECT_EQ(value->vt, VT_EMPTY);
  EXPECT_EQ(std::wstring(given.bstrVal), L"held");
  VariantClear(&given);
  VARIANT *slot = value.put();
  EXPECT_EQ(slot->vt, VT_EMPTY);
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

TEST(HResultHelpers, ThrowIfFailedCarriesTheCodeAndReturnIfFailedReturnsIt) {
  try {
    ThrowIfFailed(E_ACCESSDENIED, "the call");
    FAIL() << "no exception";
  } catch (const HResultError &error) {
    EXPECT_EQ(error.Code(), E_ACCESSDENIED);
    EXPECT_STREQ(error.what(), "the call");
  }
  EXPECT_EQ(ThrowIfFailed(S_FALSE, "a success"), S_FALSE);
  SetLastError(ERROR_FILE_NOT_FOUND);
  try {
    ThrowLastErrorIf(true, "open");
    FAIL() << "no exception";
  } catch (const HResultError &error) {
    EXPECT_EQ(error.Code(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  }
  int reached = 0;
  const auto straightLine = [&](HRESULT first) {
    RETURN_IF_FAILED(first);
    ++reached;
    return S_OK;
  };
  EXPECT_EQ(straightLine(E_OUTOFMEMORY), E_OUTOFMEMORY);
  EXPECT_EQ(straightLine(S_FALSE), S_OK);
  EXPECT_EQ(reached, 1);
}

// A COM object that counts its references, for the pointer's bookkeeping.
class Counted final : public IUnknown {
public:
  STDMETHODIMP QueryInterface(REFIID iid, void **object) override {
    *object = iid == IID_IUnknown ? static_cast<IUnknown *>(this) : nullptr;
    if (*object == nullptr)
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  ULONG references = 1;
};

TEST(ComPtr, CountsReferencesThroughCopyMoveCopyToAndReset) {
  Counted object;
  {
    ComPtr<IUnknown> held;
    held.attach(&object);
    ComPtr<IUnknown> copy = held;
    EXPECT_EQ(object.references, 2u);
    ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_EQ(object.references, 2u);
    IUnknown *out = nullptr;
    moved.copy_to(&out);
    EXPECT_EQ(out, &object);
    EXPECT_EQ(object.references, 3u);
    out->Release();
    moved.reset();
    EXPECT_EQ(object.references, 1u);
    EXPECT_EQ(held.try_as<IDispatch>().get(), nullptr);
    try {
      held.as<IDispatch>();
      FAIL() << "no exception";
    } catch (const HResultError &error) {
      EXPECT_EQ(error.Code(), E_NOINTERFACE) << "as() keeps the QueryInterface result";
    }
    EXPECT_EQ(held.as<IUnknown>().get(), &object);
    held.detach();
  }
  EXPECT_EQ(object.references, 1u);
  ComPtr<IUnknown> empty;
  IUnknown *out = &object;
  empty.copy_to(&out);
  EXPECT_EQ(out, nullptr);
}

} // namespace
