#include "tests/dialog_handlers/dialog_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>

namespace {
struct Run {
  std::vector<DialogStep> steps;
  std::size_t next = 0;
  DWORD started = 0;
  DWORD lastStepAt = 0;
  DWORD limit = 0;
  bool closedByDriver = false;
};
thread_local Run *currentRun = nullptr; // one run per thread: hosts on several threads drive their own dialogs

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 128> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return name.data();
}

BOOL CALLBACK FindFormWindow(HWND window, LPARAM found) {
  if (IsWindowVisible(window) && FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr) != nullptr) {
    *reinterpret_cast<HWND *>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  Run &run = *currentRun;
  const DWORD now = GetTickCount();
  const DialogWindows windows = FindDialog();
  if (windows.form == nullptr) {
    return; // not shown yet, or already closing
  }
  if (now - run.started > run.limit) {
    ADD_FAILURE() << "the dialog was still open after " << run.limit << " ms (step " << run.next << ")";
    run.closedByDriver = true;
    CloseWithCloseBox(windows.form);
    return;
  }
  if (run.next < run.steps.size()) {
    const DialogStep step = run.steps[run.next];
    if (step(windows)) {
      ++run.next;
      run.lastStepAt = GetTickCount();
    }
  } else if (now - run.lastStepAt > 3000 && !run.closedByDriver) {
    ADD_FAILURE() << "the dialog stayed open after its last step";
    run.closedByDriver = true;
    CloseWithCloseBox(windows.form);
  }
}

LPARAM PointParameter(POINT point) { return MAKELPARAM(point.x, point.y); }

POINT ItemPoint(HWND list, int position) {
  const RECT rect = ItemRect(list, position, LVIR_LABEL);
  return POINT{rect.left + 4, (rect.top + rect.bottom) / 2};
}
} // namespace

DialogWindows FindDialog() {
  DialogWindows windows;
  EnumThreadWindows(GetCurrentThreadId(), FindFormWindow, reinterpret_cast<LPARAM>(&windows.form));
  if (windows.form == nullptr) {
    return windows;
  }
  // The controls were created in tab order, so their order among the form's children is that.
  std::vector<HWND> buttons;
  std::vector<HWND> combos;
  for (HWND child = GetWindow(windows.form, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring className = ClassOf(child);
    if (className == WC_LISTVIEWW) {
      windows.LV = child;
    } else if (className == L"ComboBox") {
      combos.push_back(child);
    } else if (className == L"Edit") {
      windows.txtFilename = child;
    } else if (className == L"Button") {
      const std::wstring caption = TextOf(child);
      // O and C are their access keys.
      if (caption == L"&Open") {
        windows.cmdOpen = child;
      } else if (caption == L"&Cancel") {
        windows.cmdCanc = child;
      } else {
        buttons.push_back(child);
      }
    }
  }
  if (buttons.size() == 3) {
    windows.cmdBack = buttons[0];
    windows.cmdList = buttons[1];
    windows.cmdReport = buttons[2];
  }
  if (combos.size() == 2) {
    windows.cboPath = combos[0];
    windows.cboFilter = combos[1];
  }
  return windows;
}

RECT ItemRect(HWND list, int position, int portion) {
  RECT rect{};
  rect.left = portion;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&rect));
  return rect;
}

HWND EditFieldOf(HWND combo) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  GetComboBoxInfo(combo, &parts);
  return parts.hwndItem;
}

DialogStep Do(std::function<void(const DialogWindows &)> action) {
  return [action = std::move(action)](const DialogWindows &windows) {
    action(windows);
    return true;
  };
}

HRESULT RunDialog(const std::function<HRESULT()> &showOpen, std::vector<DialogStep> steps, DWORD limitMilliseconds) {
  Run run;
  run.steps = std::move(steps);
  run.started = GetTickCount();
  run.lastStepAt = run.started;
  run.limit = limitMilliseconds;
  currentRun = &run;
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, OnTick);
  const HRESULT result = showOpen();
  KillTimer(nullptr, timer);
  currentRun = nullptr;
  EXPECT_EQ(run.next, run.steps.size()) << "the dialog closed before every step ran";
  return result;
}

DialogOwnership OwnershipOf(HWND form) {
  DialogOwnership seen;
  seen.owner = GetWindow(form, GW_OWNER);
  seen.ownerEnabled = seen.owner != nullptr && IsWindowEnabled(seen.owner) != FALSE;
  seen.ownTaskbarEntry = seen.owner == nullptr || (GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
  return seen;
}

std::vector<std::wstring> ItemTexts(HWND list) {
  std::vector<std::wstring> texts;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    std::array<wchar_t, 1024> text{};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    texts.emplace_back(text.data());
  }
  return texts;
}

std::vector<int> SelectedPositions(HWND list) {
  std::vector<int> positions;
  int position = -1;
  while ((position = static_cast<int>(
              SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(position), LVNI_SELECTED))) != -1) {
    positions.push_back(position);
  }
  return positions;
}

std::vector<int> ItemIcons(HWND list) {
  std::vector<int> icons;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    icons.push_back(item.iImage + 1);
  }
  return icons;
}

std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    items.push_back(text);
  }
  return items;
}

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int PositionOf(HWND list, const std::wstring &text) {
  const std::vector<std::wstring> texts = ItemTexts(list);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void ClickItem(HWND list, int position, WPARAM keys) {
  const LPARAM point = PointParameter(ItemPoint(list, position));
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
  PostMessageW(list, WM_LBUTTONUP, keys, point);
}

void DoubleClickAt(HWND list, POINT at) {
  const LPARAM point = PointParameter(at);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(list, WM_LBUTTONUP, 0, point);
  PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  PostMessageW(list, WM_LBUTTONUP, 0, point);
}

void DoubleClickItem(HWND list, int position) { DoubleClickAt(list, ItemPoint(list, position)); }

void PressButton(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void ChooseComboItem(HWND combo, int position) {
  // What the combo does when the user picks an item from its list: select it, then notify.
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
  PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

void TypeText(HWND combo, const std::wstring &text) { SetWindowTextW(combo, text.c_str()); }

void CloseWithCloseBox(HWND form) { PostMessageW(form, WM_SYSCOMMAND, SC_CLOSE, 0); }

void PressKey(HWND window, UINT key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
  const auto down = static_cast<LPARAM>(1 | (scan << 16));
  const auto up = static_cast<LPARAM>(1 | (scan << 16) | (3u << 30));
  // The modal loop's TranslateMessage makes the character the key types, as for the user's input.
  PostMessageW(window, WM_KEYDOWN, key, down);
  PostMessageW(window, WM_KEYUP, key, up);
}

void PressAltKey(HWND window, UINT key) {
  const auto keyData = [](UINT virtualKey, bool up) {
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    return static_cast<LPARAM>(1 | (scan << 16) | (1u << 29) | (up ? 3u << 30 : 0u));
  };
  // Alt goes down first and up last, as the user presses them.
  PostMessageW(window, WM_SYSKEYDOWN, VK_MENU, keyData(VK_MENU, false));
  PostMessageW(window, WM_SYSKEYDOWN, key, keyData(key, false));
  PostMessageW(window, WM_SYSKEYUP, key, keyData(key, true));
  PostMessageW(window, WM_SYSKEYUP, VK_MENU, keyData(VK_MENU, true));
}

void HoldControl(bool held) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = held ? 0x80 : 0;
  keys[VK_LCONTROL] = held ? 0x80 : 0;
  SetKeyboardState(keys);
}
