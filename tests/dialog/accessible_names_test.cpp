// What a screen reader reads for the controls that show no text of their own, and the tooltips
// of the picture buttons.
#include "dialog/toolkit/accessible_names.h"
#include "tests/dialog/dialog_test_support.h"

#include "win/automation.h"
#include "win/com_object.h"
#include "win/com_ptr.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Named {
  const char *control;
  HWND (*window)(const frmCD &);
  const wchar_t *name;
};

void PrintTo(const Named &named, std::ostream *out) { *out << named.control; }

template <auto member> HWND WindowOf(const frmCD &form) { return (form.*member).hWnd(); }

const Named kNamed[] = {
    {"LV", &WindowOf<&frmCD::LV>, L"Folder Contents"},
    {"cmdBack", &WindowOf<&frmCD::cmdBack>, L"Up One Level"},
    {"cmdList", &WindowOf<&frmCD::cmdList>, L"List"},
    {"cmdReport", &WindowOf<&frmCD::cmdReport>, L"Details"},
};

// The child id that asks an accessible object about itself.
VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// The name oleacc gives the control's client object. (Wine's oleacc gives every window the client
// role, whatever its class, so the role is left to Windows.)
std::wstring AccessibleNameOf(HWND window) {
  std::wstring found;
  ComPtr<IAccessible> object;
  // mingw-w64's oleacc import library gives IID_IAccessible as a symbol of the DLL's code, not the
  // interface's identifier: the one from the interface's declaration is taken instead.
  const HRESULT got =
      AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), object.put_void());
  EXPECT_EQ(got, S_OK);
  if (FAILED(got))
    return found;
  UniqueBstr name;
  if (object->get_accName(Self(), name.put()) == S_OK)
    found = name.view();
  return found;
}

// The tool's text as the button's tooltip holds it, from the tooltip the form owns for it.
struct ToolTipSearch {
  HWND form;
  HWND button;
  std::wstring text;
};

BOOL CALLBACK AskToolTip(HWND window, LPARAM context) {
  auto &search = *reinterpret_cast<ToolTipSearch *>(context);
  if (ClassNameOf(window) != TOOLTIPS_CLASSW || GetWindow(window, GW_OWNER) != search.form)
    return TRUE;
  std::array<wchar_t, 256> buffer{};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = search.form;
  tool.uId = reinterpret_cast<UINT_PTR>(search.button);
  tool.lpszText = buffer.data();
  SendMessageW(window, TTM_GETTEXTW, buffer.size(), reinterpret_cast<LPARAM>(&tool));
  search.text = buffer.data();
  return search.text.empty();
}

std::wstring ToolTipTextOf(const frmCD &form, HWND button) {
  ToolTipSearch search{form.hWnd(), button, {}};
  EnumThreadWindows(GetCurrentThreadId(), AskToolTip, reinterpret_cast<LPARAM>(&search));
  return search.text;
}

// oleacc hands its objects out through COM.
struct Apartment {
  Apartment() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  ~Apartment() { CoUninitialize(); }
};

TEST(AccessibleNames, TheListAndThePictureButtonsHaveNames) {
  const Apartment apartment;
  const auto form = LoadedDialogWithSampleItems();
  for (const Named &named : kNamed) {
    SCOPED_TRACE(named.control);
    EXPECT_EQ(AccessibleNameOf(named.window(*form)), named.name);
  }
}

// The boxes named by their labels, with the shortcuts read for them.
struct Labelled {
  const char *control;
  HWND (*window)(const frmCD &);
  const wchar_t *name;
  const wchar_t *shortcut;
};

const Labelled kLabelled[] = {
    {"cboPath", &WindowOf<&frmCD::cboPath>, L"Look in:", L"Alt+I"},
    {"txtFilename", &WindowOf<&frmCD::txtFilename>, L"Filename:", L"Alt+N"},
    {"cboFilter", &WindowOf<&frmCD::cboFilter>, L"Files of Type:", L"Alt+T"},
};

// The system's annotation service, which the toolkit asks to carry the names.
constexpr CLSID kAccPropServicesClass = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

// Makes no annotation service, as on a system without one.
class NoAnnotationService final : public ComObject<IClassFactory> {
public:
  STDMETHODIMP CreateInstance(IUnknown *, REFIID, void **object) noexcept override {
    if (object != nullptr)
      *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  STDMETHODIMP LockServer(BOOL) noexcept override { return S_OK; }
};

// While it lives, the thread's apartment makes no annotation service: a class object registered
// in it is what CoCreateInstance finds first.
class AnnotationServiceRefused {
public:
  AnnotationServiceRefused() {
    EXPECT_EQ(CoRegisterClassObject(kAccPropServicesClass, factory_.get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie_),
              S_OK);
  }
  ~AnnotationServiceRefused() { CoRevokeClassObject(cookie_); }
  AnnotationServiceRefused(const AnnotationServiceRefused &) = delete;
  AnnotationServiceRefused &operator=(const AnnotationServiceRefused &) = delete;

private:
  ComPtr<IClassFactory> factory_ = Make<NoAnnotationService>();
  DWORD cookie_ = 0;
};

// Without the annotation service (Wine's carries the names, so the test refuses it) each box
// answers WM_GETOBJECT with an object of its own: the same name and shortcut, one identity for
// IAccessible, IDispatch and IOleWindow. A screen reader may hold it past the dialog: it then
// answers nothing, keeps the module that holds its code loaded, and is freed once let go.
TEST(AccessibleNames, WithoutTheAnnotationServiceTheControlsOwnObjectsNameThemAndGoWhenReleased) {
  const Apartment apartment;
  ASSERT_FALSE(ComObjectsAlive());
  const VARIANT self = Self();
  std::vector<ComPtr<IAccessible>> held;
  {
    const AnnotationServiceRefused refused;
    const auto form = LoadedDialogWithSampleItems();
    for (const Labelled &labelled : kLabelled) {
      SCOPED_TRACE(labelled.control);
      const HWND window = labelled.window(*form);
      ComPtr<IAccessible> object;
      ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           object.put_void()),
                S_OK);
      UniqueBstr name;
      UniqueBstr shortcut;
      EXPECT_EQ(object->get_accName(self, name.put()), S_OK);
      EXPECT_EQ(name.view(), labelled.name);
      EXPECT_EQ(object->get_accKeyboardShortcut(self, shortcut.put()), S_OK);
      EXPECT_EQ(shortcut.view(), labelled.shortcut);
      HWND answered = nullptr;
      EXPECT_EQ(object.as<IOleWindow>()->GetWindow(&answered), S_OK);
      EXPECT_EQ(answered, window);
      EXPECT_EQ(object.as<IDispatch>().as<IUnknown>().get(), object.as<IUnknown>().get());
      held.push_back(std::move(object));
    }
  }
  EXPECT_TRUE(ComObjectsAlive()) << "the reader still holds the boxes' objects";
  for (const ComPtr<IAccessible> &object : held) {
    UniqueBstr name;
    EXPECT_EQ(object->get_accName(self, name.put()), RPC_E_DISCONNECTED) << "its window has gone";
    HWND answered = nullptr;
    EXPECT_EQ(object.as<IOleWindow>()->GetWindow(&answered), RPC_E_DISCONNECTED);
  }
  held.clear();
  EXPECT_FALSE(ComObjectsAlive()) << "the objects went with the reader's last references";
}

TEST(AccessibleNames, ThePictureButtonsShowTheirNamesAsTooltipsAndNotOnTheirFaces) {
  const auto form = LoadedDialogWithSampleItems();
  ShowWindow(form->hWnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(form->hWnd());
  for (const Named &named : kNamed) {
    const HWND button = named.window(*form);
    if (button == form->LV.hWnd())
      continue;
    SCOPED_TRACE(named.control);
    EXPECT_EQ(ToolTipTextOf(*form, button), named.name);
    const BitmapPixels withName = ClientPixelsOf(button, ClientCapture::Printed);
    SetWindowTextW(button, L"");
    EXPECT_EQ(ClientPixelsOf(button, ClientCapture::Printed), withName) << "the name is not drawn";
    SetWindowTextW(button, named.name);
  }
}

// The mouse resting on a button brings up its tooltip, which tells what the button does: the
// buttons' tools share the form's one tooltip window, and each shows its own text.
class TooltipUnderTheMouse : public testing::TestWithParam<Named> {};

TEST_P(TooltipUnderTheMouse, ComesUpWithTheButtonsTextWhenTheMouseRestsOnIt) {
  const Named &named = GetParam();
  const auto form = LoadedDialogWithSampleItems();
  const HWND button = named.window(*form);
  std::wstring shown;
  HWND tip = nullptr;
  RunModal(*form,
           {[&] {
              // From somewhere else first: a cursor that is already where it is sent moves nowhere,
              // and the tooltip sees no mouse come to rest on its button.
              MakeActive(*form);
              SetCursorPos(0, 0);
            },
            [&] {
              RECT face;
              GetWindowRect(button, &face);
              const POINT centre = CentreOf(face);
              // The mouse's own input, as the system delivers it to the window under it.
              INPUT move{};
              move.type = INPUT_MOUSE;
              move.mi.dx = MulDiv(centre.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
              move.mi.dy = MulDiv(centre.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
              move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
              SendInput(1, &move, sizeof(move));
            },
            [&] {
              // Shown after the tooltip's delay: waited for, up to the time limit.
              for (HWND window = nullptr;
                   (window = FindWindowExW(nullptr, window, TOOLTIPS_CLASSW, nullptr)) != nullptr;) {
                if (GetWindow(window, GW_OWNER) == form->hWnd() && IsWindowVisible(window)) {
                  tip = window;
                  std::array<wchar_t, 256> buffer{};
                  TTTOOLINFOW tool{};
                  tool.cbSize = sizeof(tool);
                  tool.lpszText = buffer.data();
                  if (SendMessageW(window, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) &&
                      tool.uId == reinterpret_cast<UINT_PTR>(button))
                    shown = buffer.data();
                }
              }
              return !shown.empty();
            }},
           AfterLastStep::Unload, 5000);
  EXPECT_NE(tip, nullptr) << "no tooltip came up";
  EXPECT_EQ(shown, named.name);
}

INSTANTIATE_TEST_SUITE_P(PictureButtons, TooltipUnderTheMouse, testing::Values(kNamed[1], kNamed[2], kNamed[3]),
                         [](const testing::TestParamInfo<Named> &info) { return std::string(info.param.control); });

// The access keys' letters are underlined: each caption drawn with its "&" differs from the same
// text drawn without it only in the rows of one line below the text. (Wine draws keyboard cues
// always: it keeps no UI state, so the system's hiding of them until the keyboard is used, which
// the controls follow on Windows, cannot be seen here.)
TEST(AccessibleNames, TheAccessKeysAreUnderlinedInTheirCaptions) {
  const auto form = LoadedDialogWithSampleItems();
  ShowWindow(form->hWnd(), SW_SHOWNOACTIVATE);
  const std::pair<const char *, HWND> captioned[] = {{"lblLookin", form->lblLookin.hWnd()},
                                                     {"lblFileName", form->lblFileName.hWnd()},
                                                     {"lblFileType", form->lblFileType.hWnd()},
                                                     {"cmdOpen", form->cmdOpen.hWnd()},
                                                     {"cmdCanc", form->cmdCanc.hWnd()}};
  for (const auto &[name, window] : captioned) {
    SCOPED_TRACE(name);
    const std::wstring caption = TextOf(window);
    ASSERT_NE(AccessKeyOf(caption), L'\0');
    const BitmapPixels underlined = ClientPixelsOf(window, ClientCapture::Printed);
    SetWindowTextW(window, WithoutAccessKeyMark(caption).c_str());
    const BitmapPixels plain = ClientPixelsOf(window, ClientCapture::Printed);
    SetWindowTextW(window, caption.c_str());
    ASSERT_EQ(underlined.width, plain.width);
    std::vector<int> rows;
    for (int y = 0; y < plain.height; ++y) {
      for (int x = 0; x < plain.width; ++x) {
        const auto at = static_cast<std::size_t>(y * plain.width + x);
        if (underlined.pixels[at] != plain.pixels[at]) {
          rows.push_back(y);
          break;
        }
      }
    }
    ASSERT_FALSE(rows.empty()) << "no underline";
    EXPECT_LE(rows.back() - rows.front(), 1) << "one line, not another text";
  }
}

} // namespace
