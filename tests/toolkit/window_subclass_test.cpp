// The toolkit's controls share their windows with other code that subclasses them (a tooltip that
// watches a button, an accessibility or input tool): each subclass may come and go in any order.
#include "dialog/toolkit/combo_box.h"
#include "dialog/toolkit/form.h"
#include "dialog/toolkit/list_view.h"
#include "dialog/toolkit/toolkit_module.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <optional>
#include <ostream>

namespace {

class SharedWindowsForm : public Form {
public:
  SharedWindowsForm() : Form(FormDesign{L"Shared windows", 6000, 3000}) {}
  std::optional<ListView> list;
  std::optional<ComboBox> combo;

protected:
  void CreateControls() override {
    list.emplace().Create(*this, {120, 120, 3000, 1500}, true);
    combo.emplace().Create(*this, {120, 1800, 3000, 315}, ComboBox::Order::AsAdded);
  }
};

// Another party's subclass: it counts the key messages it sees and passes everything on.
LRESULT CALLBACK CountingSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
  if (message == WM_KEYDOWN || message == WM_CHAR)
    ++*reinterpret_cast<int *>(count);
  return DefSubclassProc(window, message, wParam, lParam);
}

BOOL CALLBACK CountProperty(HWND, LPWSTR, HANDLE, ULONG_PTR count) {
  ++*reinterpret_cast<int *>(count);
  return TRUE;
}

int PropertyCount(HWND window) {
  int count = 0;
  EnumPropsExW(window, CountProperty, reinterpret_cast<LPARAM>(&count));
  return count;
}

// The list's own window, where KeyDown comes from, or the combo box's edit field, where KeyPress
// comes from; each with a twin of the same make that the toolkit never subclassed.
enum class Shared { ListWindow, ComboEditField };

struct OrderCase {
  const char *name;
  Shared window;
  bool toolkitGoesFirst;
};

void PrintTo(const OrderCase &test, std::ostream *out) { *out << test.name; }

HWND EditFieldOf(HWND combo) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  return GetComboBoxInfo(combo, &parts) ? parts.hwndItem : nullptr;
}

class SharedSubclassing : public testing::TestWithParam<OrderCase> {
protected:
  void SetUp() override {
    form.LoadWindow();
    form.list->KeyDown = [this](int &, ShiftState) { ++toolkitEvents; };
    form.combo->KeyPress = [this](int &) { ++toolkitEvents; };
    const bool list = GetParam().window == Shared::ListWindow;
    window = list ? form.list->hWnd() : EditFieldOf(form.combo->hWnd());
    const ToolkitControlsScope sameControls; // as the form made its own
    twinOwner = CreateWindowExW(0, list ? WC_LISTVIEWW : L"ComboBox", L"",
                                WS_CHILD | (list ? LVS_OWNERDATA | LVS_LIST : CBS_DROPDOWN), 0, 0, 200, 100,
                                form.hWnd(), nullptr, nullptr, nullptr);
    twin = list ? twinOwner : EditFieldOf(twinOwner);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(twin, nullptr);
  }

  // A key for the shared window: a key going down in the list, a character in the edit field.
  void PressKey() const {
    if (GetParam().window == Shared::ListWindow)
      SendMessageW(window, WM_KEYDOWN, VK_F5, 1);
    else
      SendMessageW(window, WM_CHAR, L'a', 1);
  }

  void RemoveToolkit() {
    form.list.reset();
    form.combo.reset();
  }

  SharedWindowsForm form;
  HWND window = nullptr;
  HWND twinOwner = nullptr;
  HWND twin = nullptr;
  int toolkitEvents = 0;
  int foreignKeys = 0;
};

TEST_P(SharedSubclassing, EitherSubclassGoesFirstAndTheOtherKeepsWorkingAndTheWindowEndsAsItBegan) {
  ASSERT_TRUE(SetWindowSubclass(window, CountingSubclass, 1, reinterpret_cast<DWORD_PTR>(&foreignKeys)));
  PressKey();
  EXPECT_EQ(toolkitEvents, 1);
  EXPECT_EQ(foreignKeys, 1);

  if (GetParam().toolkitGoesFirst) {
    RemoveToolkit();
    PressKey();
    EXPECT_EQ(foreignKeys, 2) << "the other subclass still sees the window's messages";
    ASSERT_TRUE(RemoveWindowSubclass(window, CountingSubclass, 1));
  } else {
    ASSERT_TRUE(RemoveWindowSubclass(window, CountingSubclass, 1));
    PressKey();
    EXPECT_EQ(toolkitEvents, 2) << "the toolkit's events still come";
    EXPECT_EQ(foreignKeys, 1);
    RemoveToolkit();
  }
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), GetWindowLongPtrW(twin, GWLP_WNDPROC))
      << "the window's own procedure is back";
  EXPECT_EQ(PropertyCount(window), PropertyCount(twin)) << "nothing of either subclass is left on the window";
  PressKey(); // the window works on its own
  EXPECT_EQ(foreignKeys, GetParam().toolkitGoesFirst ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, SharedSubclassing,
                         testing::Values(OrderCase{"ListToolkitFirst", Shared::ListWindow, true},
                                         OrderCase{"ListOtherFirst", Shared::ListWindow, false},
                                         OrderCase{"EditFieldToolkitFirst", Shared::ComboEditField, true},
                                         OrderCase{"EditFieldOtherFirst", Shared::ComboEditField, false}),
                         [](const testing::TestParamInfo<OrderCase> &info) { return info.param.name; });

} // namespace
