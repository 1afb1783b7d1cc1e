// IUnknown written once: every interface and its bases found on one identity, the references
// counted, objects made with the one reference their pointer holds, and the module's live objects.
#include "win/com_object.h"

#include "win/com_ptr.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <stdexcept>

template <> struct BaseInterfaces<IPersistStreamInit> { using type = InterfaceList<IPersist>; };

namespace {

// A COM class with an interface that derives from another: QueryInterface must find the base.
class Sample final : public ComObject<IPersistStreamInit, IOleWindow> {
public:
  STDMETHODIMP GetClassID(CLSID *) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP IsDirty() noexcept override { return S_FALSE; }
  STDMETHODIMP Load(IStream *) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP Save(IStream *, BOOL) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER *) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP InitNew() noexcept override { return S_OK; }
  STDMETHODIMP GetWindow(HWND *) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override { return E_NOTIMPL; }
};

TEST(ComObject, FindsEveryInterfaceAndItsBasesWithOneIdentityAndCounts) {
  ComPtr<IPersistStreamInit> object = Make<Sample>();
  ComPtr<IUnknown> identity = object.as<IUnknown>();
  for (const IID &iid : {IID_IPersist, IID_IPersistStreamInit, IID_IOleWindow, IID_IUnknown}) {
    ComPtr<IUnknown> asked;
    ASSERT_EQ(object->QueryInterface(iid, asked.put_void()), S_OK);
    EXPECT_EQ(asked.as<IUnknown>().get(), identity.get());
  }
  void *none = &object;
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr) << "the out pointer is emptied first";
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  identity.reset();
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
}

// A class whose start-up fails.
class FailingStart final : public ComObject<IPersist> {
public:
  explicit FailingStart(const char *why) { throw std::runtime_error(why); }
  STDMETHODIMP GetClassID(CLSID *) noexcept override { return E_NOTIMPL; }
};

TEST(Make, TheObjectStartsWithTheOneReferenceItsPointerHoldsAndAFailedStartLeavesNone) {
  ASSERT_FALSE(ComObjectsAlive());
  {
    const ComPtr<Sample> made = Make<Sample>();
    EXPECT_TRUE(ComObjectsAlive()) << "a live object keeps the module loaded";
    const ComPtr<IOleWindow> asInterface = made;
    EXPECT_EQ(made->AddRef(), 3u);
    EXPECT_EQ(made->Release(), 2u);
  }
  EXPECT_FALSE(ComObjectsAlive()) << "the last reference went with the pointers";
  EXPECT_THROW(Make<FailingStart>("start-up failed"), std::runtime_error);
  EXPECT_FALSE(ComObjectsAlive()) << "an object whose constructor threw is gone";
}

} // namespace
