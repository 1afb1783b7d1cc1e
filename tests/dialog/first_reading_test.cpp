// The window's first listing takes over the reading that started before the window was made,
// whatever settings the load lists with, and reads the folder again only when the settings it
// lists with are not those the reading started with (a host changed them while the window was
// made).
#include "tests/support/temp_folder.h"

#include "dialog/frm_cd.h"
#include "helpers/proper_case.h"
#include "listing/folder_read.h"
#include "settings/dialog_settings.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Names = std::vector<std::wstring>;

Names ItemNames(frmCD &form) {
  Names names;
  for (const ListItem item : form.LV.ListItems())
    names.emplace_back(item.Name());
  return names;
}

std::wstring Upper(std::wstring text) {
  for (wchar_t &c : text)
    c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// The folders Sub and Zeta, the files a.txt, B.doc, c.doc and .hidden: listed in the dialog's
// order, folders first, each kind by code unit.
class FirstReading : public testing::Test {
protected:
  FirstReading() {
    folder_.AddFolder(L"Sub");
    folder_.AddFolder(L"Zeta");
    folder_.AddFile(L"a.txt");
    folder_.AddFile(L"B.doc");
    folder_.AddFile(L"c.doc");
    folder_.AddFile(L".hidden");
    folder_.AddFile(L"Sub\\inner.txt");
  }

  // A store as the control leaves it: InitDir in proper case, the folder as the host named it.
  std::shared_ptr<DialogSettings> StoreFor(const std::wstring &named) const {
    auto store = std::make_shared<DialogSettings>();
    store->StartFolder = named;
    store->InitDir = ProperCase(named);
    return store;
  }

  static void SetFilters(DialogSettings &store, std::int32_t index) {
    store.FilterNames = Names{L"Documents", L"Text"};
    store.FilterPatterns = Names{L"*.doc", L"*.txt"};
    store.FilterIndex = index;
  }

  // Loads a window on the store and returns the readings its load started.
  static std::size_t ReadingsOfALoad(const std::shared_ptr<DialogSettings> &store, Names &listed) {
    const auto form = std::make_shared<frmCD>(store);
    store->DialogForm = form;
    const std::size_t before = FolderRead::Started();
    form->LoadWindow();
    const std::size_t readings = FolderRead::Started() - before;
    listed = ItemNames(*form);
    form->UnloadWindow();
    return readings;
  }

  TempFolder folder_;
};

TEST_F(FirstReading, TheLoadsListingTakesOverTheReadingStartedBeforeTheWindow) {
  const std::wstring path = folder_.Path();
  struct Case {
    const char *what;
    std::function<void(DialogSettings &)> set;
    Names expected;
  };
  const Case cases[] = {
      {"no filter list", [](DialogSettings &) {}, {L"Sub", L"Zeta", L"B.doc", L"a.txt", L"c.doc"}},
      {"the second filter", [](DialogSettings &s) { SetFilters(s, 1); }, {L"Sub", L"Zeta", L"a.txt"}},
      {"a filter index past the last",
       [](DialogSettings &s) { SetFilters(s, 7); },
       {L"Sub", L"Zeta", L"B.doc", L"c.doc"}},
      {"a negative filter index", [](DialogSettings &s) { SetFilters(s, -3); }, {L"Sub", L"Zeta", L"B.doc", L"c.doc"}},
      {"folders only",
       [](DialogSettings &s) {
         SetFilters(s, 1);
         s.DirectoriesOnly = VARIANT_TRUE;
       },
       {L"Sub", L"Zeta"}},
      {"an empty pattern",
       [](DialogSettings &s) {
         s.FilterNames = Names{L"None"};
         s.FilterPatterns = Names{L""};
       },
       {L"Sub", L"Zeta"}},
  };
  for (const Case &c : cases) {
    for (const std::wstring &named : {path, path + L"\\", Upper(path)}) {
      const std::shared_ptr<DialogSettings> store = StoreFor(named);
      c.set(*store);
      Names listed;
      EXPECT_EQ(ReadingsOfALoad(store, listed), 1u) << c.what << ", named " << testing::PrintToString(named);
      EXPECT_EQ(listed, c.expected) << c.what;
    }
  }
  // A folder that is not there: one reading, which finds nothing.
  Names listed;
  EXPECT_EQ(ReadingsOfALoad(StoreFor(path + L"\\missing"), listed), 1u);
  EXPECT_EQ(listed, Names{});
}

// A host's hook sees the window made, between the reading's start and the load, and may change
// the settings there.
class HostChangesTheStoreWhileTheWindowIsMade {
public:
  HostChangesTheStoreWhileTheWindowIsMade(std::function<void()> change) : change_(std::move(change)) {
    self_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    EXPECT_NE(hook_, nullptr);
  }
  ~HostChangesTheStoreWhileTheWindowIsMade() {
    UnhookWindowsHookEx(hook_);
    self_ = nullptr;
  }
  HostChangesTheStoreWhileTheWindowIsMade(const HostChangesTheStoreWhileTheWindowIsMade &) = delete;
  HostChangesTheStoreWhileTheWindowIsMade &operator=(const HostChangesTheStoreWhileTheWindowIsMade &) = delete;

private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && self_ != nullptr && self_->change_) {
      std::exchange(self_->change_, nullptr)();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline HostChangesTheStoreWhileTheWindowIsMade *self_ = nullptr;
  std::function<void()> change_;
  HHOOK hook_ = nullptr;
};

// The first listing was decided as the load began: its folder and its filters stand, with the one
// reading started then, and the host's change takes effect at the next dialog, as one made while
// the dialog is open does. DirectoriesOnly, which every listing reads, is listed with at once.
TEST_F(FirstReading, SettingsChangedWhileTheWindowIsMadeLeaveTheFirstListingAsDecided) {
  const std::wstring path = folder_.Path();
  struct Case {
    const char *what;
    std::function<void(DialogSettings &)> change;
    std::size_t readings;
    Names expected;
  };
  const Names everything{L"Sub", L"Zeta", L"B.doc", L"a.txt", L"c.doc"};
  const Case cases[] = {
      {"folders only", [](DialogSettings &s) { s.DirectoriesOnly = VARIANT_TRUE; }, 2, {L"Sub", L"Zeta"}},
      {"another filter list",
       [](DialogSettings &s) {
         s.FilterNames = Names{L"Text"};
         s.FilterPatterns = Names{L"*.TXT"};
       },
       1, everything},
      {"another start folder",
       [&](DialogSettings &s) {
         s.StartFolder = path + L"\\Sub";
         s.InitDir = ProperCase(s.StartFolder);
       },
       1, everything},
  };
  for (const Case &c : cases) {
    const std::shared_ptr<DialogSettings> store = StoreFor(path);
    DialogSettings &settings = *store;
    Names listed;
    std::size_t readings = 0;
    {
      const HostChangesTheStoreWhileTheWindowIsMade host([&] { c.change(settings); });
      readings = ReadingsOfALoad(store, listed);
    }
    EXPECT_EQ(readings, c.readings) << c.what;
    EXPECT_EQ(listed, c.expected) << c.what;
  }
}

// A host's hook that runs as the load fills the filter box and sets another filter list there:
// the window shows and lists with one list, the one it found as it began to fill the box, so the
// description shown is that of the pattern listed with, and the load lists.
class HostSetsFiltersAsTheBoxFills {
public:
  HostSetsFiltersAsTheBoxFills(const wchar_t *firstName, std::function<void()> change)
      : firstName_(firstName), change_(std::move(change)) {
    self_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
    EXPECT_NE(hook_, nullptr);
  }
  ~HostSetsFiltersAsTheBoxFills() {
    UnhookWindowsHookEx(hook_);
    self_ = nullptr;
  }
  HostSetsFiltersAsTheBoxFills(const HostSetsFiltersAsTheBoxFills &) = delete;
  HostSetsFiltersAsTheBoxFills &operator=(const HostSetsFiltersAsTheBoxFills &) = delete;

private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto &message = *reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && self_ != nullptr && self_->change_ && message.message == CB_ADDSTRING &&
        message.lParam != 0 && std::wstring(reinterpret_cast<const wchar_t *>(message.lParam)) == self_->firstName_)
      std::exchange(self_->change_, nullptr)();
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline HostSetsFiltersAsTheBoxFills *self_ = nullptr;
  std::wstring firstName_;
  std::function<void()> change_;
  HHOOK hook_ = nullptr;
};

TEST_F(FirstReading, FiltersSetAsTheBoxFillsLeaveTheLoadListingWithTheFiltersItShows) {
  struct Case {
    const char *what;
    Names names;
    Names patterns;
    std::int32_t index;
    Names shown;
    Names listed;
  };
  const Case cases[] = {
      {"a longer list, its last filter",
       {L"Documents", L"Text", L"None"},
       {L"*.doc", L"*.txt", L"none"},
       2,
       {L"Documents", L"Text"},
       {L"Sub", L"Zeta", L"B.doc", L"c.doc"}},
      {"a shorter list", {L"Folders"}, {L"none"}, 0, {L"Documents", L"Text"}, {L"Sub", L"Zeta", L"B.doc", L"c.doc"}},
  };
  for (const Case &c : cases) {
    const std::shared_ptr<DialogSettings> store = StoreFor(folder_.Path());
    SetFilters(*store, 0);
    DialogSettings &settings = *store;
    const auto form = std::make_shared<frmCD>(store);
    store->DialogForm = form;
    {
      const HostSetsFiltersAsTheBoxFills host(L"Documents", [&] {
        settings.FilterNames = c.names;
        settings.FilterPatterns = c.patterns;
        settings.FilterIndex = c.index;
      });
      form->LoadWindow();
    }
    Names shown;
    for (int i = 0; i < form->cboFilter.ListCount(); ++i)
      shown.push_back(form->cboFilter.List(i));
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(ItemNames(*form), c.listed) << c.what;
    form->UnloadWindow();
  }
}

} // namespace
