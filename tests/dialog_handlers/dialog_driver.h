#pragma once
// Drives the control's real dialog from inside its modal loop, as a user would: steps run one by
// one from a thread timer while ShowOpen waits, each once the messages posted by the one before
// have been handled.

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

// The dialog window and its controls, found by class and order.
struct DialogWindows {
  HWND form = nullptr;
  HWND LV = nullptr;
  HWND cmdBack = nullptr;
  HWND cmdList = nullptr;
  HWND cmdReport = nullptr;
  HWND cboPath = nullptr;
  HWND txtFilename = nullptr;
  HWND cboFilter = nullptr;
  HWND cmdCanc = nullptr;
  HWND cmdOpen = nullptr;
};

// The dialog the calling thread shows, when it shows one (form is null otherwise).
DialogWindows FindDialog();

// One step of a run: it returns false to be run again at the next tick (to wait for something).
using DialogStep = std::function<bool(const DialogWindows &)>;

// A step that acts once.
DialogStep Do(std::function<void(const DialogWindows &)> action);

// Calls showOpen (which shows the dialog and returns when it has closed) while the steps run in
// its modal loop. Steps run only while the dialog is open. If the dialog is still open a while
// after the last step, or after the time limit, the test fails and the dialog is closed with its
// close box. Returns what showOpen returned.
HRESULT RunDialog(const std::function<HRESULT()> &showOpen, std::vector<DialogStep> steps,
                  DWORD limitMilliseconds = 20000);

// How the dialog stands to the host's windows while it is open.
struct DialogOwnership {
  HWND owner = nullptr;        // GetWindow(GW_OWNER)
  bool ownerEnabled = false;   // whether the owner takes input
  bool ownTaskbarEntry = true; // unowned, or WS_EX_APPWINDOW
};
DialogOwnership OwnershipOf(HWND form);

// What the controls hold.
std::vector<std::wstring> ItemTexts(HWND list);
std::vector<int> SelectedPositions(HWND list); // from 0
std::vector<int> ItemIcons(HWND list);         // image numbers from 1, as the dialog sets them
std::vector<std::wstring> ComboItems(HWND combo);
std::wstring TextOf(HWND window);
// The position (from 0) of the item with this text, or -1.
int PositionOf(HWND list, const std::wstring &text);

// An item's rectangle (LVIR_BOUNDS, LVIR_LABEL, ...) in the list's client pixels.
RECT ItemRect(HWND list, int position, int portion = LVIR_BOUNDS);
// The combo box's edit field.
HWND EditFieldOf(HWND combo);

// User input, posted as the input queue delivers it.
void ClickItem(HWND list, int position, WPARAM keys = 0);
void DoubleClickItem(HWND list, int position);
void DoubleClickAt(HWND list, POINT point);
void PressButton(HWND button);
void ChooseComboItem(HWND combo, int position);
void TypeText(HWND combo, const std::wstring &text); // writes the combo's edit field
void CloseWithCloseBox(HWND form);
// A key pressed and let go. While Ctrl is held (HoldControl) the thread's keyboard state says
// so, as it would for the user's input.
void PressKey(HWND window, UINT key);
// A key pressed and let go with Alt held, as the system sends it (a system key).
void PressAltKey(HWND window, UINT key);
void HoldControl(bool held);
