// The control in Wine's ATL container, created by its programmatic identifier in a window, and
// found through the registry as a host's class lookup finds it.
#include "tests/hosts/control_host.h"
#include "tests/hosts/design_face_check.h"
#include "tests/hosts/message_box_watcher.h"
#include "tests/hosts/ocx_module.h"

#include <gtest/gtest.h>

#include <ocidl.h>
#include <ole2.h>
#include <olectl.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {
// atl.dll's container functions; mingw has no ATL, so they come from the DLL by name.
class AtlLibrary {
public:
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
  }
  AtlLibrary(const AtlLibrary &) = delete;
  AtlLibrary &operator=(const AtlLibrary &) = delete;

  WinInitFunction WinInit = nullptr;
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

// A visible top-level window of the test's own, for the container to live in.
class HostWindow {
public:
  HostWindow() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass); // fails harmlessly when an earlier window registered it
    window_ = CreateWindowExW(0, kClassName, L"Host form", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 50, 50,
                              400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
      throw std::runtime_error("cannot create the host window");
    }
  }
  ~HostWindow() { Destroy(); }
  HostWindow(const HostWindow &) = delete;
  HostWindow &operator=(const HostWindow &) = delete;

  HWND get() const { return window_; }
  void Destroy() {
    if (window_ != nullptr) {
      DestroyWindow(window_);
      window_ = nullptr;
    }
  }

private:
  static constexpr const wchar_t *kClassName = L"VostrelHostForm";
  HWND window_ = nullptr;
};

void PumpMessages() {
  for (int round = 0; round < 5; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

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

class AtlContainerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(apartment_.Result(), S_OK);
    ASSERT_TRUE(atl_.WinInit());
    const HRESULT created = atl_.CreateControl(L"Vostrel.NormDialog", window_.get(), nullptr, container_.put());
    ASSERT_EQ(created, S_OK) << "AtlAxCreateControl: " << HresultText(created);
    const HRESULT found = atl_.GetControl(window_.get(), control_.put());
    ASSERT_EQ(found, S_OK) << "AtlAxGetControl: " << HresultText(found);
    ASSERT_TRUE(control_);
    PumpMessages();
  }

  ComApartment apartment_;
  AtlLibrary atl_;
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

TEST_F(AtlContainerTest, OleDrawOfTheHostedControlPaintsTheDesignTimeFace) { ExpectDesignFace(control_.get()); }

TEST_F(AtlContainerTest, DestroyingTheHostWindowClosesAndUnsitesTheControl) {
  auto object = control_.try_as<IOleObject>();
  ASSERT_TRUE(object);
  container_.reset();
  window_.Destroy();
  PumpMessages();
  ComPtr<IOleClientSite> site;
  object->GetClientSite(site.put());
  EXPECT_FALSE(site) << "the container took its site back";
}

TEST(RegisteredControlTest, TheProgIdLeadsToThisBuildsFile) {
  const ComApartment apartment;
  ASSERT_EQ(apartment.Result(), S_OK);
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
  ASSERT_EQ(apartment.Result(), S_OK);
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
