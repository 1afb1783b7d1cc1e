// The dialog's modal show: focus, keyboard navigation, other windows, unloading.
#include "dialog/toolkit/toolkit_module.h"
#include "dialog/toolkit/twips.h"
#include "tests/dialog/dialog_test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The control of the dialog that holds the keyboard focus (a combo box holds it in its edit), or
// held it when another program's window on the same display was activated.
std::string FocusedControl(const frmCD &form) {
  const Control *active = form.ActiveControl();
  // Pairs names with references to the form's own controls, so the search below compares
  // addresses. A focused control that is not listed gives "another control", which makes a failed
  // comparison readable.
  const struct {
    const char *name;
    const Control &control;
  } controls[] = {{"LV", form.LV},
                  {"cmdBack", form.cmdBack},
                  {"cmdList", form.cmdList},
                  {"cmdReport", form.cmdReport},
                  {"cboPath", form.cboPath},
                  {"txtFilename", form.txtFilename},
                  {"cboFilter", form.cboFilter},
                  {"cmdCanc", form.cmdCanc},
                  {"cmdOpen", form.cmdOpen}};
  for (const auto &entry : controls) {
    if (active == &entry.control)
      return entry.name;
  }
  return active != nullptr ? "another control" : "no control";
}

// Where a key for the focused control goes.
HWND KeyTarget(const frmCD &form) {
  const HWND focus = GetFocus();
  // IsChild also accepts deeper descendants, so the edit field inside a combo box counts. If the
  // focus is outside the form, the key goes to the active control's window, or to the form when no
  // control is active.
  if (focus != nullptr && (focus == form.hWnd() || IsChild(form.hWnd(), focus)))
    return focus;
  const Control *active = form.ActiveControl();
  return active != nullptr ? active->hWnd() : form.hWnd();
}

// A posted Tab message does not say whether Shift is down; the receiver looks that up in the
// thread's key state, which this changes. The high bit, 0x80, means held. The state stays until it
// is set again, so whoever sets it must also clear it.
void SetShiftKey(bool down) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

TEST(ModalShow, OpensVisibleWithTheFocusInTheList) {
  const auto form = LoadedDialogWithSampleItems();
  // The checks run in a step inside the modal loop. Without this flag, a show that ended before
  // the step ran would pass unnoticed.
  bool checked = false;
  RunModal(*form, {[&] {
    EXPECT_TRUE(IsWindowVisible(form->hWnd()));
    EXPECT_EQ(FocusedControl(*form), "LV");
    checked = true;
  }});
  EXPECT_TRUE(checked);
  EXPECT_FALSE(form->IsLoaded());
  EXPECT_EQ(form->hWnd(), nullptr) << "the window is gone after the unload";
}

TEST(ModalShow, TabAndShiftTabFollowTheTabOrderRoundTheWindow) {
  const auto form = LoadedDialogWithSampleItems();
  // Starts after LV, which has the focus when the dialog opens, and ends with LV: nine presses go
  // once round the window.
  const std::vector<std::string> forward = {"cmdBack",   "cmdList", "cmdReport", "cboPath", "txtFilename",
                                            "cboFilter", "cmdCanc", "cmdOpen",   "LV"};
  std::vector<std::string> seen;
  std::vector<ModalStep> steps;
  // Two steps for each press: the first posts the key and the second reads the focus, so that the
  // modal loop can handle the key in between. Reading in the same step would see the old focus.
  for (std::size_t press = 0; press < forward.size(); ++press) {
    steps.push_back([&] {
      MakeActive(*form);
      PostKey(KeyTarget(*form), VK_TAB);
    });
    steps.push_back([&] {
      MakeActive(*form);
      seen.push_back(FocusedControl(*form));
    });
  }
  steps.push_back([&] {
    MakeActive(*form);
    // Shift stays down until the next step, because the key state is looked up when the Tab is
    // handled, not when it is posted.
    SetShiftKey(true);
    PostKey(KeyTarget(*form), VK_TAB);
  });
  steps.push_back([&] {
    SetShiftKey(false);
    MakeActive(*form);
    seen.push_back(FocusedControl(*form));
  });
  RunModal(*form, steps);
  std::vector<std::string> expected = forward;
  // Shift+Tab from LV, the last stop of the forward round, goes back one place to cmdOpen, making
  // ten entries in all.
  expected.push_back("cmdOpen");
  EXPECT_EQ(seen, expected);
}

TEST(ModalShow, EnterAndEscapePressNeitherOpenNorCancel) {
  const auto form = LoadedDialogWithSampleItems();
  int clicks = 0;
  form->cmdOpen.Click = [&] { ++clicks; };
  form->cmdCanc.Click = [&] { ++clicks; };
  int unloads = 0;
  form->QueryUnload = [&](int &, UnloadCause) { ++unloads; };
  std::vector<ModalStep> steps;
  for (Control *target : std::vector<Control *>{&form->LV, &form->txtFilename, &form->cboPath, &form->cmdOpen}) {
    // The target is captured by value because the loop variable changes before the steps run; the
    // form outlives them and can be captured by reference.
    steps.push_back([&form, target] {
      MakeActive(*form);
      target->SetFocus();
    });
    steps.push_back([&form, target] {
      MakeActive(*form);
      EXPECT_EQ(form->ActiveControl(), target);
      for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
        PostKey(KeyTarget(*form), key);
        // The key codes of Enter and Escape, 13 and 27, are also their character codes, so the
        // same number serves for WM_CHAR.
        PostMessageW(KeyTarget(*form), WM_CHAR, key, 1);
      }
    });
    // The checks wait for a step of their own, after the loop has had its turn at the posted keys.
    steps.push_back([&] {
      EXPECT_TRUE(form->IsLoaded());
      EXPECT_EQ(clicks, 0);
      EXPECT_EQ(unloads, 0);
    });
  }
  RunModal(*form, steps);
  EXPECT_EQ(clicks, 0);
  // A pressed button has the value 1, so 0 shows that neither key left a button pressed.
  EXPECT_EQ(form->cmdOpen.Value(), 0);
  EXPECT_EQ(form->cmdCanc.Value(), 0);
  EXPECT_EQ(unloads, 1) << "only the unload at the end";
}

TEST(ModalShow, DisablesTheThreadsOtherWindowsUntilItHasUnloaded) {
  // Created on the same thread and shown before the dialog, so it is one of the windows the show
  // has to disable. Its state is read once during the show and once after RunModal has returned.
  Form other(FormDesign{L"Other window", 3000, 2000});
  other.LoadWindow();
  ShowWindow(other.hWnd(), SW_SHOWNOACTIVATE);
  const auto form = LoadedDialogWithSampleItems();
  RunModal(*form, {[&] { EXPECT_FALSE(IsWindowEnabled(other.hWnd())); }});
  EXPECT_TRUE(IsWindowEnabled(other.hWnd()));
}

// One way to close the dialog: close runs as a step of the modal show, and expectedMode is the
// number of the UnloadCause that QueryUnload must then receive.
struct UnloadCase {
  const char *name;
  std::function<void(frmCD &)> close;
  int expectedMode;
};

// GoogleTest finds this overload through the argument's type and prints the case by its name
// instead of as raw bytes.
void PrintTo(const UnloadCase &cause, std::ostream *out) { *out << cause.name; }

class UnloadModes : public testing::TestWithParam<UnloadCase> {};

TEST_P(UnloadModes, QueryUnloadThenUnloadWithTheCause) {
  const auto form = LoadedDialogWithSampleItems();
  std::vector<std::string> events;
  // Cancel must come in as 0 and is left so, which lets the unload go on to the Unload event. The
  // exact comparison below also proves that each event came once.
  form->QueryUnload = [&](int &Cancel, UnloadCause UnloadMode) {
    EXPECT_EQ(Cancel, 0);
    events.push_back("QueryUnload " + std::to_string(static_cast<int>(UnloadMode)));
  };
  form->Unload = [&](int &Cancel) {
    EXPECT_EQ(Cancel, 0);
    events.push_back("Unload");
  };
  RunModal(*form, {[&] { GetParam().close(*form); }});
  EXPECT_EQ(events, (std::vector<std::string>{"QueryUnload " + std::to_string(GetParam().expectedMode), "Unload"}));
}

// The three ways open to the user, close box, close message and Alt+F4, must report 0, while
// UnloadWindow called from code reports 1.
INSTANTIATE_TEST_SUITE_P(
    Causes, UnloadModes,
    testing::Values(UnloadCase{"CloseBox", [](frmCD &form) { PostMessageW(form.hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
                               0},
                    UnloadCase{"CloseMessage", [](frmCD &form) { PostMessageW(form.hWnd(), WM_CLOSE, 0, 0); }, 0},
                    UnloadCase{"AltF4",
                               [](frmCD &form) {
                                 // Bit 29 of a WM_SYSKEYDOWN parameter says that Alt is held, and
                                 // the low 1 is the repeat count. The message goes to the list, as
                                 // it does when a control has the focus and not the form itself.
                                 constexpr LPARAM kAltDown = 1 << 29;
                                 PostMessageW(form.LV.hWnd(), WM_SYSKEYDOWN, VK_F4, kAltDown | 1);
                               },
                               0},
                    UnloadCase{"Code",
                               [](frmCD &form) {
                                 EXPECT_TRUE(form.UnloadWindow());
                                 EXPECT_FALSE(form.IsLoaded());
                               },
                               1}),
    [](const testing::TestParamInfo<UnloadCase> &info) { return info.param.name; });

TEST(ModalShow, CancelInQueryUnloadKeepsTheWindowOpen) {
  const auto form = LoadedDialogWithSampleItems();
  // Read by the handler at every request. While it is 1, both the close box and UnloadWindow are
  // refused; the second step sets it to 0 at its end, so that the closing unload of RunModal can
  // succeed.
  int cancelNext = 1;
  int unloads = 0;
  form->QueryUnload = [&](int &Cancel, UnloadCause) { Cancel = cancelNext; };
  form->Unload = [&](int &) { ++unloads; };
  RunModal(*form, {[&] { PostMessageW(form->hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0); },
                   [&] {
                     EXPECT_TRUE(form->IsLoaded());
                     // A cancelled unload returns false, leaves the window visible and does not
                     // raise Unload.
                     EXPECT_FALSE(form->UnloadWindow());
                     EXPECT_TRUE(IsWindowVisible(form->hWnd()));
                     EXPECT_EQ(unloads, 0);
                     cancelNext = 0;
                   }});
  EXPECT_EQ(unloads, 1);
}

// Open's handler resets the value (raising Click again) and unloads the window from inside.
TEST(ModalShow, UnloadFromInsideAClickHandlerRunsBothEventsWithinTheCall) {
  const auto form = LoadedDialogWithSampleItems();
  std::vector<std::string> events;
  form->QueryUnload = [&](int &, UnloadCause UnloadMode) {
    events.push_back("QueryUnload " + std::to_string(static_cast<int>(UnloadMode)));
  };
  form->Unload = [&](int &) { events.push_back("Unload"); };
  form->cmdOpen.Click = [&] {
    events.push_back("Click " + std::to_string(form->cmdOpen.Value()));
    // Resetting the value raises Click again inside this call, now with the value 0. This return
    // ends that inner call; without it the inner call would go on to reset and unload as well.
    if (form->cmdOpen.Value() != 1)
      return;
    form->cmdOpen.SetValue(0);
    EXPECT_TRUE(form->UnloadWindow());
    events.push_back("after unload");
    EXPECT_TRUE(IsWindow(form->cmdOpen.hWnd())) << "destroyed only after the handlers return";
  };
  // Another test's window on the same display may hold the activation: the click goes to an
  // active form, as the user's would.
  RunModal(*form, {[&] {
    MakeActive(*form);
    RECT button;
    GetClientRect(form->cmdOpen.hWnd(), &button);
    PostClick(form->cmdOpen.hWnd(), CentreOf(button));
  }},
           AfterLastStep::ExpectClosed);
  // The order shows the nesting: "Click 0" comes from within the first Click, and both unload
  // events come before "after unload", so UnloadWindow raised them before it returned.
  EXPECT_EQ(events, (std::vector<std::string>{"Click 1", "Click 0", "QueryUnload 1", "Unload", "after unload"}));
  EXPECT_EQ(form->hWnd(), nullptr);
}

TEST(ModalShow, AQuitMessageEndsTheShowAndIsPostedAgain) {
  const auto form = LoadedDialogWithSampleItems();
  std::vector<int> modes;
  form->QueryUnload = [&](int &, UnloadCause UnloadMode) { modes.push_back(static_cast<int>(UnloadMode)); };
  // The step closes nothing itself; the quit message alone has to end the show, which ExpectClosed
  // relies on.
  RunModal(*form, {[] { PostQuitMessage(7); }}, AfterLastStep::ExpectClosed, 3000);
  EXPECT_EQ(modes, std::vector<int>{static_cast<int>(UnloadCause::ProgramQuits)});
  MSG quit;
  // The show took WM_QUIT out of the queue to end itself, so it has to post it again for an outer
  // message loop. Removing it here also keeps it from ending a later show on this thread.
  ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The exit code given to PostQuitMessage must survive the second posting; it travels in wParam.
  EXPECT_EQ(quit.wParam, 7u);
}

// A handler that fails, in each kind of window procedure: the form's own, a control's subclass,
// the combo box's edit field, and the modal loop's key preview.
struct FailingHandlerCase {
  const char *name;
  // Runs before the show and installs the throwing handler; raise runs as a step inside the show
  // and sets it off.
  std::function<void(frmCD &)> wireFailure;
  std::function<void(frmCD &)> raise;
};

void PrintTo(const FailingHandlerCase &test, std::ostream *out) { *out << test.name; }

class FailingHandlers : public testing::TestWithParam<FailingHandlerCase> {};

TEST_P(FailingHandlers, EndTheShowAndTheFailureReachesTheCaller) {
  // A second window of the thread, to prove that a show ended by an exception still enables what
  // it disabled.
  Form other(FormDesign{L"Other window", 3000, 2000});
  other.LoadWindow();
  ShowWindow(other.hWnd(), SW_SHOWNOACTIVATE);
  const auto form = LoadedDialogWithSampleItems();
  GetParam().wireFailure(*form);
  // The handler throws inside a window procedure, yet the exception has to come out of RunModal
  // with its type kept, after the form's window has been destroyed.
  EXPECT_THROW(RunModal(*form, {[&] { GetParam().raise(*form); }}, AfterLastStep::ExpectClosed, 3000),
               std::runtime_error);
  EXPECT_EQ(form->hWnd(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(other.hWnd()));
}

// The generic parameter pack accepts whatever arguments a handler gets, so one function fits
// Click, which has none, as well as KeyDown and KeyPress.
const auto kFail = [](auto &&...) { throw std::runtime_error("handler failed"); };

INSTANTIATE_TEST_SUITE_P(
    WindowProcedures, FailingHandlers,
    testing::Values(FailingHandlerCase{"ButtonClick", [](frmCD &form) { form.cmdBack.Click = kFail; },
                                       [](frmCD &form) {
                                         // The button's notification, as a press sends it.
                                         SendMessageW(form.hWnd(), WM_COMMAND,
                                                      MAKEWPARAM(GetDlgCtrlID(form.cmdBack.hWnd()), BN_CLICKED),
                                                      reinterpret_cast<LPARAM>(form.cmdBack.hWnd()));
                                       }},
                    FailingHandlerCase{"ListKeyDown", [](frmCD &form) { form.LV.KeyDown = kFail; },
                                       [](frmCD &form) { PostKey(form.LV.hWnd(), VK_DOWN); }},
                    FailingHandlerCase{"PathBoxKeyPress", [](frmCD &form) { form.cboPath.KeyPress = kFail; },
                                       [](frmCD &form) {
                                         COMBOBOXINFO parts{};
                                         parts.cbSize = sizeof(parts);
                                         // The box's edit field is a window of its own, and typed
                                         // characters go there; hwndItem is its handle.
                                         // GetComboBoxInfo needs cbSize filled in beforehand.
                                         GetComboBoxInfo(form.cboPath.hWnd(), &parts);
                                         PostMessageW(parts.hwndItem, WM_CHAR, L'a', 1);
                                       }},
                    FailingHandlerCase{"FormKeyPreview",
                                       [](frmCD &form) {
                                         // With the preview on, the form's KeyDown sees keys meant
                                         // for its controls, which is why F5 is posted to the list
                                         // and not to the form.
                                         form.KeyPreview = true;
                                         form.KeyDown = kFail;
                                       },
                                       [](frmCD &form) { PostKey(form.LV.hWnd(), VK_F5); }}),
    [](const testing::TestParamInfo<FailingHandlerCase> &info) { return info.param.name; });

// The owner keeps the form in front of it and takes no input meanwhile; when it is destroyed the
// system takes the form with it, which unloads (as destroyed from outside) although its
// QueryUnload cancels, since the window cannot stay, and the show ends.
TEST(ModalShow, AnOwnedFormIsDestroyedWithItsOwnerAndTheShowEnds) {
  Form owner(FormDesign{L"Owner", 3000, 2000});
  owner.LoadWindow();
  ShowWindow(owner.hWnd(), SW_SHOWNOACTIVATE);
  // Copied now, because the window is destroyed during the show and the handle is still needed for
  // the comparison afterwards.
  const HWND ownerWindow = owner.hWnd();
  const auto form = LoadedDialogWithSampleItems();
  std::vector<std::string> events;
  form->QueryUnload = [&](int &Cancel, UnloadCause UnloadMode) {
    events.push_back("QueryUnload " + std::to_string(static_cast<int>(UnloadMode)));
    Cancel = 1;
  };
  form->Unload = [&](int &) { events.push_back("Unload"); };
  HWND seenOwner = nullptr;
  // Starts with the value the test must not end with, so a step that did not run would fail the
  // check.
  bool ownerEnabled = true;
  RunModal(*form, {[&] {
    // Owner and enabled state are read before DestroyWindow, since afterwards neither window is
    // left to ask.
    seenOwner = GetWindow(form->hWnd(), GW_OWNER);
    ownerEnabled = IsWindowEnabled(ownerWindow) != FALSE;
    DestroyWindow(ownerWindow);
  }},
           AfterLastStep::ExpectClosed, 3000, ownerWindow);
  EXPECT_EQ(seenOwner, ownerWindow);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(events, (std::vector<std::string>{"QueryUnload 5", "Unload"}));
  EXPECT_FALSE(form->IsLoaded());
  EXPECT_EQ(form->hWnd(), nullptr);
}

TEST(FormWindow, UnloadFromCodeOutsideAModalShowDestroysTheWindowAtOnce) {
  const auto form = LoadedDialogWithSampleItems();
  std::vector<std::string> events;
  form->QueryUnload = [&](int &, UnloadCause UnloadMode) {
    events.push_back("QueryUnload " + std::to_string(static_cast<int>(UnloadMode)));
  };
  form->Unload = [&](int &) { events.push_back("Unload"); };
  // Kept so that IsWindow can be asked after the unload. Inside a modal show a handler can still
  // find the window there after UnloadWindow; here it must be gone as soon as the call returns.
  const HWND window = form->hWnd();
  EXPECT_TRUE(form->UnloadWindow());
  EXPECT_EQ(events, (std::vector<std::string>{"QueryUnload 1", "Unload"}));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(form->UnloadWindow()) << "nothing left to unload";
}

TEST(FormWindow, LoadRunsBeforeTheWindowIsVisible) {
  // Built directly instead of through the helper, because the Load handler has to be in place
  // before LoadWindow. Both flags start opposite to what is expected, so a Load that was not
  // raised fails.
  frmCD form(std::make_shared<DialogSettings>());
  bool visibleDuringLoad = true;
  bool controlsDuringLoad = false;
  form.Load = [&] {
    visibleDuringLoad = IsWindowVisible(form.hWnd()) != FALSE;
    controlsDuringLoad = IsWindow(form.LV.hWnd()) != FALSE;
  };
  form.LoadWindow();
  EXPECT_FALSE(visibleDuringLoad);
  EXPECT_TRUE(controlsDuringLoad);
}

TEST(FormWindow, MovesInTwipsAndKeepsItsSize) {
  const auto form = LoadedDialogWithSampleItems();
  RECT before;
  GetWindowRect(form->hWnd(), &before);
  // At 96 dots per inch a pixel is 15 twips, so 1500 and 750 twips put the window at 100 and 50
  // pixels. The expected values are converted in the same way and hold at other resolutions too.
  form->Move(1500, 750);
  RECT after;
  GetWindowRect(form->hWnd(), &after);
  EXPECT_EQ(after.left, TwipsToPixelsX(1500));
  EXPECT_EQ(after.top, TwipsToPixelsY(750));
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST(FormWindow, CaptionAndMousePointer) {
  const auto form = LoadedDialogWithSampleItems();
  form->SetCaption(L"Choose a file");
  EXPECT_EQ(TextOf(form->hWnd()), L"Choose a file");
  EXPECT_EQ(form->Caption(), L"Choose a file");

  form->SetMousePointer(PointerShape::Hourglass);
  EXPECT_EQ(static_cast<int>(form->MousePointer()), 11) << "the hourglass, by its number";
  // A nonzero result means the form has set the cursor itself and the default handling must not
  // replace it.
  EXPECT_TRUE(SendMessageW(form->hWnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->hWnd()),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  form->SetMousePointer(PointerShape::Default);
  EXPECT_EQ(static_cast<int>(form->MousePointer()), 0);
  // Fails only if the form handles the message and the hourglass is still showing. Either a
  // message left to the default handling or another cursor is accepted.
  EXPECT_FALSE(SendMessageW(form->hWnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(form->hWnd()),
                            MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)) &&
               GetCursor() == LoadCursorW(nullptr, IDC_WAIT));
}

} // namespace
