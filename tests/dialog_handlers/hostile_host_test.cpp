// Hosts that break the rules a well-behaved host keeps: one that lets go of the control while its
// dialog is open (and asks for unused component files to be unloaded, as form hosts do on a
// timer), and two threads that open their first dialogs at the same moment. Each case runs in a
// process of its own, so a crash fails the case and nothing else.
#include "tests/dialog_handlers/show_open_fixture.h"
#include "tests/support/start_line.h"

#include <atomic>
#include <thread>

namespace {

constexpr wchar_t kComponentFile[] = L"Vostrel.ocx";

enum class Binding { Early, Late };

struct ReleaseCase {
  Binding binding;
  bool freeUnusedLibraries;
};

void PrintTo(const ReleaseCase &c, std::ostream *out) {
  *out << (c.binding == Binding::Early ? "early-bound" : "late-bound")
       << (c.freeUnusedLibraries ? ", CoFreeUnusedLibraries" : "");
}

HRESULT CallShowOpen(Binding binding, _NormDialog *control) {
  if (binding == Binding::Early) {
    return control->ShowOpen();
  }
  // As a script host calls it: by name through IDispatch.
  OLECHAR name[] = L"ShowOpen";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT found = control->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(found)) {
    return found;
  }
  DISPPARAMS none{};
  return control->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
}

ComPtr<_NormDialog> CreateRegisteredControl() {
  ComPtr<_NormDialog> control;
  EXPECT_EQ(CoCreateInstance(CLSID_NormDialog, nullptr, CLSCTX_INPROC_SERVER, IID__NormDialog, control.put_void()),
            S_OK);
  return control;
}

class ReleaseInsideTheModalLoop : public testing::TestWithParam<ReleaseCase> {
protected:
  ComApartment apartment_;
  TempFolder folder_;
};

TEST_P(ReleaseInsideTheModalLoop, TheDialogWorksOnShowOpenReturnsAndTheFileUnloadsOnlyAfterwards) {
  ASSERT_EQ(apartment_.Result(), S_OK);
  folder_.AddFile(L"kept.txt");
  ComPtr<_NormDialog> control = CreateRegisteredControl();
  ASSERT_TRUE(control);
  UniqueBstr initDir(folder_.Path());
  ASSERT_EQ(control->put_InitDir(initDir.get()), S_OK);
  const HMODULE ocx = GetModuleHandleW(kComponentFile);
  ASSERT_NE(ocx, nullptr);
  const auto canUnloadNow =
      reinterpret_cast<HRESULT(STDAPICALLTYPE *)()>(reinterpret_cast<void *>(GetProcAddress(ocx, "DllCanUnloadNow")));
  ASSERT_NE(canUnloadNow, nullptr);

  HRESULT canUnloadWhileOpen = S_OK;
  bool loadedWhileOpen = false;
  _NormDialog *const host = control.get();
  const HRESULT shown = RunDialog([&] { return CallShowOpen(GetParam().binding, host); },
                                  {
                                      Do([&](const DialogWindows &) {
                                        control.reset(); // the host's last reference
                                        if (GetParam().freeUnusedLibraries) {
                                          CoFreeUnusedLibraries();
                                        }
                                        canUnloadWhileOpen = canUnloadNow();
                                        loadedWhileOpen = GetModuleHandleW(kComponentFile) == ocx;
                                      }),
                                      Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
                                      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
                                  });
  EXPECT_EQ(shown, S_OK) << HresultText(shown);
  EXPECT_EQ(canUnloadWhileOpen, S_FALSE) << "an open dialog keeps the file in use";
  EXPECT_TRUE(loadedWhileOpen);

  // The results stay in the thread's store, for any control on the thread.
  {
    ComPtr<_NormDialog> reader = CreateRegisteredControl();
    ASSERT_TRUE(reader);
    EXPECT_EQ(ReadResults(*reader.get()).files, std::vector<std::wstring>{folder_.Path() + L"\\kept.txt"});
  }
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(kComponentFile), nullptr) << "with the dialog and every control gone, the file unloads";
}

INSTANTIATE_TEST_SUITE_P(Hosts, ReleaseInsideTheModalLoop,
                         testing::Values(ReleaseCase{Binding::Early, false}, ReleaseCase{Binding::Early, true},
                                         ReleaseCase{Binding::Late, false}, ReleaseCase{Binding::Late, true}));

// A message box of a setter runs a message loop too: the host's timer may let go of the control
// inside it.
ComPtr<_NormDialog> *controlToRelease = nullptr;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  wchar_t name[16]{};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ReleaseAndCloseTheBox(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box != nullptr && controlToRelease != nullptr && *controlToRelease) {
    controlToRelease->reset();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

TEST(ReleaseInsideAMessageBox, TheSetterReturnsNormally) {
  const ComApartment apartment;
  ASSERT_EQ(apartment.Result(), S_OK);
  ComPtr<_NormDialog> control = CreateRegisteredControl();
  ASSERT_TRUE(control);
  controlToRelease = &control;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, ReleaseAndCloseTheBox);
  UniqueVariant missing = TextVariant(L"C:\\no such folder here\\at all");
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{missing.get(), &put, 1, 1};
  OLECHAR name[] = L"InitDir";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  _NormDialog *const host = control.get();
  ASSERT_EQ(host->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
  const HRESULT set =
      host->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr);
  KillTimer(nullptr, timer);
  controlToRelease = nullptr;
  EXPECT_EQ(set, S_OK) << HresultText(set);
  EXPECT_FALSE(control) << "the timer released the control inside the message box";
}

// Waits as a single-threaded apartment must: handling its messages, for windows of other threads
// send to every thread's windows and wait for the answer.
void PumpUntil(const std::atomic<bool> &condition) {
  while (!condition.load()) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

// Two threads, each with its own apartment, store, control and dialog, both dialogs open at once
// side by side. Each round loads the component file afresh, so both threads make their first
// controls together, and unloads it when both are done. The second dialog loads while the first
// waits open, and the two are worked in turn: under Wine two threads that set text at the same
// moment can crash in Wine's own text shaping (usp10's ScriptStringAnalyse under the edit
// controls). The window class that two first dialogs meet is raced head-on by the toolkit's test.
// Now and then Wine's X11 driver still ends such a process on an X error of its own (BadMatch in
// X_CreateGC) while the two threads make and paint windows; the test runner makes such a run once
// more (cmake/run-under-wine.sh).
TEST(TwoThreadsOpeningDialogsTogether, EveryRoundGivesEachThreadItsOwnChoice) {
  constexpr int kRounds = 6;
  TempFolder folders[2];
  folders[0].AddFile(L"first.txt");
  folders[1].AddFile(L"second.txt");
  const std::wstring expected[2] = {folders[0].Path() + L"\\first.txt", folders[1].Path() + L"\\second.txt"};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    OcxModule ocx;
    StartLine created(2);
    std::atomic<bool> firstOpen{false};
    std::atomic<bool> secondOpen{false};
    std::atomic<bool> firstDone{false};
    HRESULT shown[2] = {E_FAIL, E_FAIL};
    DialogResults results[2];
    const auto host = [&](int index) {
      const ComApartment apartment;
      created.ArriveAndWait();
      ComPtr<_NormDialog> control = ocx.CreateControl(); // both threads at once
      UniqueBstr initDir(folders[index].Path());
      control->put_InitDir(initDir.get());
      control->put_DialogX(index == 0 ? 0 : 8000); // side by side
      if (index == 1) {
        PumpUntil(firstOpen);
      }
      shown[index] = RunDialog([&] { return control->ShowOpen(); },
                               {
                                   Do([&](const DialogWindows &) { (index == 0 ? firstOpen : secondOpen) = true; }),
                                   [&](const DialogWindows &) { return secondOpen.load(); }, // both open
                                   [&](const DialogWindows &) { return index == 0 || firstDone.load(); },
                                   Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
                                   Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
                               });
      results[index] = ReadResults(*control.get());
      if (index == 0) {
        firstDone = true;
      }
    };
    std::thread first(host, 0);
    std::thread second(host, 1);
    first.join();
    second.join();
    for (int index = 0; index < 2; ++index) {
      EXPECT_EQ(shown[index], S_OK) << "thread " << index << ": " << HresultText(shown[index]);
      EXPECT_EQ(results[index].files, std::vector<std::wstring>{expected[index]}) << "thread " << index;
      EXPECT_EQ(results[index].fileCount, 1);
    }
    if (HasFailure()) {
      break;
    }
  }
}

// A host whose timer or event changes things under the open dialog, as hosts' code runs inside
// the dialog's loop.
class HostUnderTheOpenDialog : public ShowOpenTest {
protected:
  // A window of the host's own, which the modal dialog disables while it is open.
  HWND MakeHostWindow() {
    hostWindow_.reset(CreateWindowExW(0, L"STATIC", L"host form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr));
    return hostWindow_.get();
  }

  UniqueWindow hostWindow_;
};

// Sixty-four filters, then a host timer sets a list of one; the user picks the last entry the
// dialog still shows, then the eighth.
TEST_F(HostUnderTheOpenDialog, AFilterSetWhileOpenTakesEffectAtTheNextDialog) {
  std::wstring filter;
  for (int k = 0; k < 64; ++k) {
    const std::wstring n = std::to_wstring(k);
    filter += (k == 0 ? L"" : L"|") + (L"F" + n) + L"|*.f" + n;
    folder_.AddFile(L"file." + (L"f" + n));
  }
  folder_.AddFile(L"file.x");
  PutText(&_NormDialog::put_Filter, filter);
  std::wstring shownWithLast;
  std::vector<std::wstring> listedWithLast;
  std::wstring shownWithEighth;
  std::vector<std::wstring> listedWithEighth;
  const HRESULT shown = ShowOpen({
      Do([&](const DialogWindows &) { PutText(&_NormDialog::put_Filter, L"X|*.x"); }),
      Do([](const DialogWindows &w) { ChooseComboItem(w.cboFilter, 63); }),
      Do([&](const DialogWindows &w) {
        shownWithLast = TextOf(w.cboFilter);
        listedWithLast = ItemTexts(w.LV);
        ChooseComboItem(w.cboFilter, 7);
      }),
      Do([&](const DialogWindows &w) {
        shownWithEighth = TextOf(w.cboFilter);
        listedWithEighth = ItemTexts(w.LV);
        PressButton(w.cmdCanc);
      }),
  });
  ASSERT_EQ(shown, S_OK) << HresultText(shown);
  EXPECT_EQ(shownWithLast, L"F63");
  EXPECT_EQ(listedWithLast, std::vector<std::wstring>{L"File.f63"});
  EXPECT_EQ(shownWithEighth, L"F7");
  EXPECT_EQ(listedWithEighth, std::vector<std::wstring>{L"File.f7"});

  std::vector<std::wstring> filtersNext;
  std::vector<std::wstring> listedNext;
  const HRESULT next = ShowOpen({Do([&](const DialogWindows &w) {
    filtersNext = ComboItems(w.cboFilter);
    listedNext = ItemTexts(w.LV);
    PressButton(w.cmdCanc);
  })});
  ASSERT_EQ(next, S_OK) << HresultText(next);
  EXPECT_EQ(filtersNext, std::vector<std::wstring>{L"X"});
  EXPECT_EQ(listedNext, std::vector<std::wstring>{L"File.x"});
}

TEST_F(HostUnderTheOpenDialog, DestroyingTheDialogsWindowEndsTheShowAsACancel) {
  folder_.AddFile(L"chosen.txt");
  const HWND host = MakeHostWindow();
  ASSERT_NE(host, nullptr);
  bool hostDisabledWhileOpen = false;
  const HRESULT shown = ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
      Do([&](const DialogWindows &w) {
        hostDisabledWhileOpen = !IsWindowEnabled(host);
        DestroyWindow(w.form); // as a host that tears down its windows
      }),
  });
  ASSERT_EQ(shown, S_OK) << HresultText(shown);
  EXPECT_TRUE(hostDisabledWhileOpen);
  EXPECT_TRUE(IsWindowEnabled(host)) << "the host's window takes input again";
  const DialogResults cancelled = Results();
  EXPECT_EQ(cancelled.cancelled, VARIANT_TRUE);
  EXPECT_EQ(cancelled.fileCount, 0);
  EXPECT_EQ(cancelled.filesRead, static_cast<HRESULT>(0x800A0009)) << "no paths";

  const HRESULT next = ShowOpen({
      Do([](const DialogWindows &w) { ClickItem(w.LV, 0); }),
      Do([](const DialogWindows &w) { PressButton(w.cmdOpen); }),
  });
  ASSERT_EQ(next, S_OK) << HresultText(next);
  EXPECT_EQ(Results().files, std::vector<std::wstring>{ShownFolder() + L"\\chosen.txt"});
}

} // namespace
