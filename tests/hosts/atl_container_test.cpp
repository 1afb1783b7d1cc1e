// The control in Wine's ATL container, created by its programmatic identifier in a window, and
// found through the registry as a host's class lookup finds it.
#include "tests/dialog_handlers/dialog_driver.h"
#include "tests/hosts/control_host.h"
#include "tests/hosts/design_face_check.h"
#include "tests/hosts/host_window.h"
#include "tests/hosts/message_box_watcher.h"
#include "tests/hosts/ocx_module.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {
// atl.dll's container functions; mingw has no ATL, so they come from the DLL by name. Loaded and
// set up once for the program, as a host does: AtlAxWinInit registers the container's window
// classes (Wine's fails when they are registered already, and they would outlive an unloaded
// atl.dll) and enters OLE on the thread for good.
class AtlLibrary {
public:
  static const AtlLibrary &Instance() {
    static const AtlLibrary library;
    return library;
  }

  using WinInitFunction = BOOL(WINAPI *)();
  using CreateControlFunction = HRESULT(WINAPI *)(LPCOLESTR, HWND, IStream *, IUnknown **);
  using GetControlFunction = HRESULT(WINAPI *)(HWND, IUnknown **);

  AtlLibrary() : module_(LoadLibraryW(L"atl.dll")) {
    if (!module_) {
      throw std::runtime_error("cannot load atl.dll");
    }
    WinInit = Function<WinInitFunction>("AtlAxWinInit");
    CreateControl = Function<CreateControlFunction>("AtlAxCreateControl");
    GetControl = Function<GetControlFunction>("AtlAxGetControl");
    initialized = WinInit() != FALSE;
  }
  AtlLibrary(const AtlLibrary &) = delete;
  AtlLibrary &operator=(const AtlLibrary &) = delete;

  WinInitFunction WinInit = nullptr;
  bool initialized = false; // AtlAxWinInit succeeded
  CreateControlFunction CreateControl = nullptr;
  GetControlFunction GetControl = nullptr;

private:
  template <class F> F Function(const char *name) {
    FARPROC address = GetProcAddress(module_.get(), name);
    if (address == nullptr) {
      throw std::runtime_error(std::string("atl.dll does not export ") + name);
    }
    return reinterpret_cast<F>(reinterpret_cast<void *>(address));
  }

  UniqueModule module_;
};

BOOL CALLBACK CollectVisible(HWND window, LPARAM list) {
  if (IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
  }
  return TRUE;
}

std::vector<HWND> VisibleChildren(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, CollectVisible, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> VisibleTopLevelWindowsOfThisThread() {
  std::vector<HWND> windows;
  EnumThreadWindows(GetCurrentThreadId(), CollectVisible, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// ShowOpen of a hosted control on a folder of its own, looked at once the dialog is shown, then
// cancelled.
DialogOwnership ShowOpenAndLook(const ComPtr<IUnknown> &hosted) {
  const TempFolder folder;
  const auto control = hosted.try_as<_NormDialog>();
  EXPECT_TRUE(control);
  if (!control)
    return {};
  UniqueBstr path(folder.Path());
  EXPECT_EQ(control->put_InitDir(path.get()), S_OK);
  DialogOwnership seen;
  const HRESULT shown = RunDialog([&] { return control->ShowOpen(); }, {Do([&](const DialogWindows &w) {
                                    seen = OwnershipOf(w.form);
                                    PressButton(w.cmdCanc);
                                  })});
  EXPECT_EQ(shown, S_OK);
  PumpHostMessages();
  return seen;
}

class AtlContainerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(apartment_.Entered()) << HresultText(apartment_.Result());
    ASSERT_TRUE(atl_.initialized);
    const HRESULT created = atl_.CreateControl(L"Vostrel.NormDialog", window_.get(), nullptr, container_.put());
    ASSERT_EQ(created, S_OK) << "AtlAxCreateControl: " << HresultText(created);
    const HRESULT found = atl_.GetControl(window_.get(), control_.put());
    ASSERT_EQ(found, S_OK) << "AtlAxGetControl: " << HresultText(found);
    ASSERT_TRUE(control_);
    PumpHostMessages();
  }

  ComApartment apartment_;
  const AtlLibrary &atl_ = AtlLibrary::Instance();
  MessageBoxWatcher boxes_;
  HostWindow window_;
  ComPtr<IUnknown> container_;
  ComPtr<IUnknown> control_;
};

TEST_F(AtlContainerTest, TheContainerSitesTheControlInItsWindow) {
  auto object = control_.try_as<IOleObject>();
  ASSERT_TRUE(object);
  ComPtr<IOleClientSite> site;
  ASSERT_EQ(object->GetClientSite(site.put()), S_OK);
  ASSERT_TRUE(site) << "the container gave the control a client site";
  auto inPlaceSite = site.try_as<IOleInPlaceSite>();
  ASSERT_TRUE(inPlaceSite) << "a site to activate in";
  HWND siteWindow = nullptr;
  ASSERT_EQ(inPlaceSite->GetWindow(&siteWindow), S_OK);
  EXPECT_EQ(siteWindow, window_.get());
  EXPECT_EQ(inPlaceSite->CanInPlaceActivate(), S_OK);
  EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site.get(), 0, window_.get(), nullptr), S_OK)
      << "activating again is harmless";
}

TEST_F(AtlContainerTest, TheActiveControlShowsNoWindowOfItsOwnAtRunTime) {
  DWORD status = 0;
  auto object = control_.try_as<IOleObject>();
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  EXPECT_NE(status & OLEMISC_INVISIBLEATRUNTIME, 0u);

  EXPECT_EQ(VisibleChildren(window_.get()), std::vector<HWND>{}) << "nothing visible inside the host window";
  EXPECT_EQ(VisibleTopLevelWindowsOfThisThread(), std::vector<HWND>{window_.get()}) << "and nothing beside it";
  auto inPlace = control_.try_as<IOleInPlaceObject>();
  ASSERT_TRUE(inPlace);
  HWND own = nullptr;
  EXPECT_FALSE(SUCCEEDED(inPlace->GetWindow(&own)) && own != nullptr) << "the control has no window";
}

TEST_F(AtlContainerTest, PropertiesWorkThroughTheContainersDispatch) {
  auto dispatch = control_.try_as<IDispatch>();
  ASSERT_TRUE(dispatch);
  auto host = ControlHost::Make(Binding::Late, control_.try_as<_NormDialog>());
  EXPECT_EQ(host->GetText(L"DialogCaption"), L"NormDialog");
  ASSERT_EQ(host->PutLong(L"DialogX", -300), S_OK);
  EXPECT_EQ(host->GetLong(L"DialogX"), -300);
  ASSERT_EQ(host->PutText(L"InitDir", L"c:\\windows"), S_OK);
  EXPECT_EQ(host->GetText(L"InitDir"), L"C:\\windows");
  ASSERT_EQ(host->PutText(L"Filter", L"Text Files|*.txt"), S_OK);
  ASSERT_EQ(host->PutText(L"Filter", L"*.txt"), S_OK);
  EXPECT_EQ(host->GetText(L"Filter"), L"Text Files|*.txt");
  const std::vector<SeenMessageBox> seen = boxes_.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Describe(), L"Filter must be in the form (e. g.) : All Files (*.*)|*.*");

  const Reading names = host->Get(L"FileNameArray");
  EXPECT_EQ(names.result, DISP_E_EXCEPTION);
  EXPECT_EQ(names.errorCode, static_cast<HRESULT>(0x800A0009)) << HresultText(names.errorCode);
}

TEST_F(AtlContainerTest, ARejectedValueShowsItsMessageModalToTheHostWindow) {
  // Active on this thread only: taking the foreground would steal the focus of other programs'
  // windows on the same display.
  SetActiveWindow(window_.get());
  ASSERT_EQ(GetActiveWindow(), window_.get());
  auto host = ControlHost::Make(Binding::Late, control_.try_as<_NormDialog>());
  ASSERT_EQ(host->PutText(L"InitDir", L"c:\\no such folder here"), S_OK);
  const std::vector<SeenMessageBox> seen = boxes_.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Describe(), L"Not a valid Directory");
  EXPECT_EQ(seen[0].owner, window_.get()) << "the box belongs to the host's active window";
  EXPECT_TRUE(seen[0].ownerDisabled) << "the host window took no input while the box was up";
  EXPECT_TRUE(IsWindowEnabled(window_.get())) << "and takes input again once it is closed";
}

TEST_F(AtlContainerTest, TheSitesWindowOwnsTheDialogWhicheverWindowIsActive) {
  const HostWindow other(L"Another form of the host");
  SetActiveWindow(other.get());
  const int otherInFront = TimesAnotherProgramCameToTheFront();
  const DialogOwnership seen = ShowOpenAndLook(control_);
  EXPECT_EQ(seen.owner, window_.get()) << "owned by the window the control is sited in";
  EXPECT_FALSE(seen.ownerEnabled) << "the host's form took input while the dialog was open";
  EXPECT_FALSE(seen.ownTaskbarEntry) << "the dialog would show on the taskbar beside the host";
  EXPECT_TRUE(IsWindowEnabled(window_.get()) && IsWindowEnabled(other.get())) << "both take input again";
  if (TimesAnotherProgramCameToTheFront() == otherInFront) {
    EXPECT_EQ(GetActiveWindow(), other.get()) << "the window active before is active again";
  }
}

// A form that holds the control in a panel of its own: the site's window is the panel, a child
// window, which cannot own a window; the form around it owns the dialog and is the one disabled.
TEST(AtlContainerInAPanelTest, TheFormAroundTheSitesWindowOwnsTheDialog) {
  const ComApartment apartment;
  ASSERT_TRUE(apartment.Entered()) << HresultText(apartment.Result());
  const AtlLibrary &atl = AtlLibrary::Instance();
  ASSERT_TRUE(atl.initialized);
  const HostWindow form;
  const HostWindow panel(L"Panel", form.get());
  ComPtr<IUnknown> container;
  ComPtr<IUnknown> control;
  ASSERT_EQ(atl.CreateControl(L"Vostrel.NormDialog", panel.get(), nullptr, container.put()), S_OK);
  ASSERT_EQ(atl.GetControl(panel.get(), control.put()), S_OK);
  ComPtr<IOleClientSite> site;
  ASSERT_EQ(control.try_as<IOleObject>()->GetClientSite(site.put()), S_OK);
  HWND siteWindow = nullptr;
  ASSERT_EQ(site.try_as<IOleInPlaceSite>()->GetWindow(&siteWindow), S_OK);
  ASSERT_EQ(siteWindow, panel.get());
  SetActiveWindow(form.get());
  const int otherInFront = TimesAnotherProgramCameToTheFront();
  const DialogOwnership seen = ShowOpenAndLook(control);
  EXPECT_EQ(seen.owner, form.get());
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(form.get()));
  if (TimesAnotherProgramCameToTheFront() == otherInFront) {
    EXPECT_EQ(GetActiveWindow(), form.get());
  }
}

TEST_F(AtlContainerTest, OleDrawOfTheHostedControlPaintsTheDesignTimeFace) { ExpectDesignFace(control_.get()); }

TEST_F(AtlContainerTest, DestroyingTheHostWindowClosesAndUnsitesTheControl) {
  auto object = control_.try_as<IOleObject>();
  ASSERT_TRUE(object);
  container_.reset();
  window_.Destroy();
  PumpHostMessages();
  ComPtr<IOleClientSite> site;
  object->GetClientSite(site.put());
  EXPECT_FALSE(site) << "the container took its site back";
}

TEST(RegisteredControlTest, TheProgIdLeadsToThisBuildsFile) {
  const ComApartment apartment;
  ASSERT_TRUE(apartment.Entered()) << HresultText(apartment.Result());
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(L"Vostrel.NormDialog", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_NormDialog));

  ComPtr<_NormDialog> control;
  const HRESULT created =
      CoCreateInstance(CLSID_NormDialog, nullptr, CLSCTX_INPROC_SERVER, IID__NormDialog, control.put_void());
  ASSERT_EQ(created, S_OK) << HresultText(created);
  BSTR caption = nullptr;
  ASSERT_EQ(control->get_DialogCaption(&caption), S_OK);
  EXPECT_STREQ(caption, L"NormDialog");
  SysFreeString(caption);

  HMODULE loaded = GetModuleHandleW(L"Vostrel.ocx");
  ASSERT_NE(loaded, nullptr);
  std::array<wchar_t, MAX_PATH> loadedPath{};
  GetModuleFileNameW(loaded, loadedPath.data(), MAX_PATH);
  std::array<wchar_t, MAX_PATH> builtPath{};
  GetFullPathNameW(BuiltOcxPath().c_str(), MAX_PATH, builtPath.data(), nullptr);
  EXPECT_EQ(_wcsicmp(loadedPath.data(), builtPath.data()), 0)
      << "registered: " << testing::PrintToString(std::wstring(loadedPath.data()))
      << ", built: " << testing::PrintToString(std::wstring(builtPath.data()));
}

TEST(RegisteredControlTest, TheSystemUnloadsTheFileOnceTheLastControlIsGoneAndLoadsItAgain) {
  const ComApartment apartment;
  ASSERT_TRUE(apartment.Entered()) << HresultText(apartment.Result());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round + 1);
    {
      ComPtr<_NormDialog> control;
      ASSERT_EQ(CoCreateInstance(CLSID_NormDialog, nullptr, CLSCTX_INPROC_SERVER, IID__NormDialog, control.put_void()),
                S_OK);
      LONG x = 1;
      EXPECT_EQ(control->get_DialogX(&x), S_OK);
      CoFreeUnusedLibrariesEx(0, 0);
      EXPECT_NE(GetModuleHandleW(L"Vostrel.ocx"), nullptr) << "a live control keeps the file loaded";
    }
    // The first call marks the file as unused, the next one frees it.
    for (int call = 0; call < 3 && GetModuleHandleW(L"Vostrel.ocx") != nullptr; ++call) {
      CoFreeUnusedLibrariesEx(0, 0);
      Sleep(10);
    }
    EXPECT_EQ(GetModuleHandleW(L"Vostrel.ocx"), nullptr) << "the file is unloaded once nothing of it lives";
  }
}
} // namespace
