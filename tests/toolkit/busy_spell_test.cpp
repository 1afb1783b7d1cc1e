// Work that runs without the message loop (a listing): the thread answers what other threads
// send it and runs no handler meanwhile; input for the form waits, whichever road it comes by,
// and is handled in its order once the work is done; a form destroyed meanwhile ends the work and
// unloads once the work has let go.
#include "dialog/toolkit/busy_spell.h"
#include "dialog/toolkit/event_scope.h"
#include "tests/dialog/dialog_test_support.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Work that looks at its queue until `done`.
void LookUntil(const std::atomic<bool> &done) {
  while (!done) {
    BusySpell::LookAtQueue();
    Sleep(1);
  }
}

// What the form's handlers saw, in order.
struct Seen {
  std::vector<std::wstring> events;
  void Wire(frmCD &form) {
    form.cmdBack.Click = [this] { events.push_back(L"back"); };
    form.cmdList.Click = [this] { events.push_back(L"list"); };
    form.QueryUnload = [this, &form](int &, UnloadCause mode) {
      events.push_back(L"close " + std::to_wstring(static_cast<int>(mode)) + L" with \"" + form.txtFilename.Text() +
                       L"\"");
    };
  }
};

TEST(BusySpell, AnswersWhatOtherThreadsSendAndHoldsTheFormsInputUntilTheWorkIsDone) {
  const auto form = LoadedDialogWithSampleItems();
  Seen seen;
  seen.Wire(*form);
  RunModal(*form, {[&] {
    RECT button;
    GetClientRect(form->cmdBack.hWnd(), &button);
    PostClick(form->cmdBack.hWnd(), CentreOf(button)); // stays queued: no loop runs

    const BusySpell spell;
    std::atomic<bool> done = false;
    bool probeAnswered = false;
    std::wstring caption(64, L'\0');
    std::thread other([&] {
      DWORD_PTR result = 0;
      probeAnswered = SendMessageTimeoutW(form->hWnd(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result) != 0;
      SendMessageW(form->cmdList.hWnd(), BM_CLICK, 0, 0);
      SendMessageW(form->hWnd(), WM_CLOSE, 0, 0);
      caption.resize(static_cast<std::size_t>(
          SendMessageW(form->hWnd(), WM_GETTEXT, caption.size(), reinterpret_cast<LPARAM>(caption.data()))));
      done = true;
    });
    LookUntil(done);
    other.join();
    EXPECT_TRUE(probeAnswered) << "the system's probe is answered";
    EXPECT_EQ(caption, form->Caption()) << "a question is answered";
    EXPECT_TRUE(seen.events.empty()) << "no handler runs meanwhile";
    EXPECT_TRUE(form->IsLoaded());
    MSG waiting;
    EXPECT_TRUE(PeekMessageW(&waiting, form->cmdBack.hWnd(), WM_LBUTTONDOWN, WM_LBUTTONUP, PM_NOREMOVE))
        << "the posted click still waits in the queue";
  }},
           AfterLastStep::ExpectClosed);
  // What was sent during the work came before what was still queued.
  EXPECT_EQ(seen.events, (std::vector<std::wstring>{L"list", L"close 0 with \"\""}));
}

// A loop that other code runs inside the work (a host's message box, inside a message another
// thread sends) retrieves the form's input: it waits all the same, a key with the one character it
// types, and nothing of it is lost or doubled.
TEST(BusySpell, InputThatAnotherLoopMeetsWaitsAndIsHandledOnceInItsOrder) {
  const auto form = LoadedDialogWithSampleItems();
  Seen seen;
  seen.Wire(*form);
  RunModal(*form, {[&] {
    RECT button;
    GetClientRect(form->cmdBack.hWnd(), &button);
    PostClick(form->cmdBack.hWnd(), CentreOf(button));
    PostKey(form->txtFilename.hWnd(), 'X');
    PostMessageW(form->cmdList.hWnd(), BM_CLICK, 0, 0);
    PostMessageW(form->hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0); // the close box

    const BusySpell spell;
    // Another loop, as a message box runs it: translating each key before dispatching it.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_TIMER)
        continue; // the test's own steps come from a timer
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    EXPECT_TRUE(seen.events.empty()) << "no handler runs meanwhile";
    EXPECT_EQ(form->txtFilename.Text(), L"") << "the key waits";
    EXPECT_TRUE(form->IsLoaded()) << "the close waits";
  }},
           AfterLastStep::ExpectClosed);
  EXPECT_EQ(seen.events, (std::vector<std::wstring>{L"back", L"list", L"close 0 with \"x\""}));
}

LRESULT CALLBACK DestroyTheDialogOnReport(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR dialog) {
  if (message == WM_APP)
    DestroyWindow(reinterpret_cast<HWND>(dialog));
  return DefSubclassProc(window, message, wParam, lParam);
}

// Code inside the work destroys the form (a host's window procedure, for a message its worker
// thread sends): the work ends at its next look, and the unload runs once it has let go.
TEST(BusySpell, AFormDestroyedInsideTheWorkEndsItAndUnloadsAfterwards) {
  const auto form = LoadedDialogWithSampleItems();
  std::vector<std::wstring> events;
  bool lookEndedTheWork = false;
  form->QueryUnload = [&](int &, UnloadCause mode) {
    events.push_back(L"query unload " + std::to_wstring(static_cast<int>(mode)));
  };
  form->Unload = [&](int &) { events.push_back(L"unload"); };
  form->cmdBack.Click = [&] {
    // The host's form: its procedure destroys the dialog when its worker reports.
    const HWND host =
        CreateWindowExW(0, L"STATIC", L"host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    SetWindowSubclass(host, DestroyTheDialogOnReport, 1, reinterpret_cast<DWORD_PTR>(form->hWnd()));
    std::atomic<bool> reported = false;
    std::thread worker([&] {
      SendMessageW(host, WM_APP, 0, 0);
      reported = true;
    });
    try {
      const BusySpell spell;
      LookUntil(reported);
      EXPECT_TRUE(events.empty()) << "no handler runs inside the work";
      BusySpell::LookAtQueue();
    } catch (const WorkAbandoned &) {
      lookEndedTheWork = true;
      events.push_back(L"work ended");
    }
    worker.join();
    DestroyWindow(host);
  };
  // The work runs in a handler of the form, as a listing does.
  RunModal(*form, {[&] { RaiseEvent(form->cmdBack.Click); }}, AfterLastStep::ExpectClosed);
  EXPECT_TRUE(lookEndedTheWork);
  // The unload ran as the work let go, before the handler went on.
  EXPECT_EQ(events, (std::vector<std::wstring>{L"query unload 5", L"unload", L"work ended"}));
  EXPECT_FALSE(form->IsLoaded());
}

} // namespace
