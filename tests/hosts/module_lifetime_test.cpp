// Reference counting of the control and its class factory, and when the component file may be
// unloaded: DllCanUnloadNow says S_FALSE while any object or lock lives and S_OK once all are gone.
#include "tests/hosts/ocx_module.h"

#include <gtest/gtest.h>

#include <ocidl.h>
#include <ole2.h>

namespace {
class ModuleLifetimeTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(apartment_.Result(), S_OK);
    ASSERT_EQ(ocx_.CanUnloadNow(), S_OK) << "nothing lives before the first object";
  }

  ComApartment apartment_;
  OcxModule ocx_;
};

TEST_F(ModuleLifetimeTest, TheFileStaysInUseWhileTheFactoryOrAnyControlLives) {
  ComPtr<IClassFactory> factory = ocx_.Factory();
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE) << "the factory lives";

  ComPtr<IUnknown> first;
  ComPtr<IUnknown> second;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, first.put_void()), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, second.put_void()), S_OK);
  factory.reset();
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE) << "two controls live";
  first.reset();
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE) << "one control lives";
  second.reset();
  EXPECT_EQ(ocx_.CanUnloadNow(), S_OK) << "everything is gone";
}

TEST_F(ModuleLifetimeTest, ALockOnTheFactoryKeepsTheFileInUseUntilUnlocked) {
  ASSERT_EQ(ocx_.Factory()->LockServer(TRUE), S_OK);
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE) << "locked, with no object alive";
  ASSERT_EQ(ocx_.Factory()->LockServer(TRUE), S_OK);
  ASSERT_EQ(ocx_.Factory()->LockServer(FALSE), S_OK);
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE) << "one of two locks is left";
  ASSERT_EQ(ocx_.Factory()->LockServer(FALSE), S_OK);
  EXPECT_EQ(ocx_.CanUnloadNow(), S_OK);
}

TEST_F(ModuleLifetimeTest, EveryInterfaceCountsOnOneObjectWithOneIdentity) {
  ComPtr<IUnknown> control;
  ASSERT_EQ(ocx_.Factory()->CreateInstance(nullptr, IID_IUnknown, control.put_void()), S_OK);
  EXPECT_EQ(control->AddRef(), 2u);
  EXPECT_EQ(control->Release(), 1u);

  const IID interfaces[] = {IID__NormDialog,
                            IID_IDispatch,
                            IID_IOleObject,
                            IID_IOleControl,
                            IID_IOleInPlaceObject,
                            IID_IViewObject2,
                            IID_IViewObject,
                            IID_IPersistStreamInit,
                            IID_IProvideClassInfo2,
                            IID_ISupportErrorInfo,
                            IID_IConnectionPointContainer};
  for (const IID &iid : interfaces) {
    ComPtr<IUnknown> asked;
    ASSERT_EQ(control->QueryInterface(iid, asked.put_void()), S_OK);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(asked->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
    EXPECT_EQ(identity.get(), control.get()) << "IUnknown through every interface is the same object";
  }
  ComPtr<IUnknown> none;
  EXPECT_EQ(control->QueryInterface(IID_IClassFactory, none.put_void()), E_NOINTERFACE);
  EXPECT_EQ(none.get(), nullptr);

  EXPECT_EQ(control->AddRef(), 2u) << "every interface reference was given back";
  EXPECT_EQ(control.detach()->Release(), 1u);
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE);
}

TEST_F(ModuleLifetimeTest, AnEventConnectionPointKeepsItsControlAlive) {
  ComPtr<IConnectionPoint> point;
  {
    ComPtr<_NormDialog> control = ocx_.CreateControl();
    auto container = control.try_as<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ASSERT_EQ(container->FindConnectionPoint(DIID___NormDialog, point.put()), S_OK);
  }
  EXPECT_EQ(ocx_.CanUnloadNow(), S_FALSE) << "the connection point still holds its control";
  ComPtr<IConnectionPointContainer> owner;
  ASSERT_EQ(point->GetConnectionPointContainer(owner.put()), S_OK);
  ComPtr<_NormDialog> control = owner.try_as<_NormDialog>();
  ASSERT_TRUE(control) << "the connection point leads back to a working control";
  LONG x = 1;
  EXPECT_EQ(control->get_DialogX(&x), S_OK);
  owner.reset();
  control.reset();
  point.reset();
  EXPECT_EQ(ocx_.CanUnloadNow(), S_OK);
}
} // namespace
