// The COM pointer: its references counted through copies, moves, conversions and swaps, its
// queries, and the thread's last error kept across a release.
#include "win/com_ptr.h"

#include <gtest/gtest.h>

#include <objidl.h>

#include <type_traits>
#include <utility>

namespace {

// A COM object that counts its references; its Release sets the last error, as a real one may.
class Counted final : public IPersist {
public:
  STDMETHODIMP QueryInterface(REFIID iid, void **object) override {
    *object = iid == IID_IUnknown || iid == IID_IPersist ? static_cast<IPersist *>(this) : nullptr;
    if (*object == nullptr)
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override {
    SetLastError(ERROR_INVALID_HANDLE);
    return --references;
  }
  STDMETHODIMP GetClassID(CLSID *) override { return E_NOTIMPL; }
  ULONG references = 1;
};

// Up the interface tree only: a base never converts to a derived interface, nor across.
static_assert(std::is_convertible_v<ComPtr<IPersist>, ComPtr<IUnknown>>);
static_assert(std::is_convertible_v<ComPtr<IPersist> &&, ComPtr<IUnknown>>);
static_assert(!std::is_constructible_v<ComPtr<IPersist>, ComPtr<IUnknown>>);
static_assert(!std::is_constructible_v<ComPtr<IPersist>, ComPtr<IDispatch>>);
static_assert(std::is_nothrow_swappable_v<ComPtr<IUnknown>>);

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
    held.detach();
  }
  EXPECT_EQ(object.references, 1u);
  ComPtr<IUnknown> empty;
  IUnknown *out = &object;
  empty.copy_to(&out);
  EXPECT_EQ(out, nullptr);
}

TEST(ComPtr, ConvertsToABaseInterfaceByCopyMoveAndAssignment) {
  Counted object;
  ComPtr<IPersist> derived = ComPtr<IPersist>::Copy(&object);
  EXPECT_EQ(object.references, 2u);
  {
    const ComPtr<IUnknown> copy = derived;
    EXPECT_EQ(copy.get(), static_cast<IUnknown *>(&object));
    EXPECT_EQ(object.references, 3u);
    ComPtr<IUnknown> assigned;
    assigned = derived;
    EXPECT_EQ(object.references, 4u);
    const ComPtr<IUnknown> moved = std::move(derived);
    EXPECT_FALSE(derived);
    EXPECT_EQ(object.references, 4u) << "a move takes the reference over";
  }
  EXPECT_EQ(object.references, 1u);
}

TEST(ComPtr, SwapExchangesThePointersWithoutCounting) {
  Counted first;
  Counted second;
  ComPtr<IPersist> a = ComPtr<IPersist>::Copy(&first);
  ComPtr<IPersist> b = ComPtr<IPersist>::Copy(&second);
  a.swap(b);
  EXPECT_EQ(a.get(), &second);
  EXPECT_EQ(b.get(), &first);
  using std::swap;
  swap(a, b);
  EXPECT_EQ(a.get(), &first);
  EXPECT_EQ(first.references, 2u);
  EXPECT_EQ(second.references, 2u);
}

TEST(ComPtr, QueriesWithAndWithoutThrowing) {
  Counted object;
  const ComPtr<IUnknown> held = ComPtr<IUnknown>::Copy(&object);
  EXPECT_EQ(held.try_as<IDispatch>().get(), nullptr);
  try {
    held.as<IDispatch>();
    FAIL() << "no exception";
  } catch (const HResultError &error) {
    EXPECT_EQ(error.Code(), E_NOINTERFACE) << "as() keeps the QueryInterface result";
  }
  EXPECT_EQ(held.as<IPersist>().get(), &object);
  EXPECT_EQ(ComPtr<IUnknown>().try_as<IPersist>().get(), nullptr);
  EXPECT_THROW(ComPtr<IUnknown>().as<IPersist>(), HResultError);
  EXPECT_EQ(object.references, 2u);
}

TEST(ComPtr, ReleasingKeepsTheLastError) {
  Counted object;
  ComPtr<IPersist> held = ComPtr<IPersist>::Copy(&object);
  SetLastError(ERROR_FILE_NOT_FOUND);
  held.reset();
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(object.references, 1u);
}

} // namespace
