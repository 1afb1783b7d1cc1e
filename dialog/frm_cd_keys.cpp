// The keys people reach for in a file dialog: Backspace in the list and Alt+Up go up one level,
// Enter on a folder item enters it, Enter in the path box lists the folder typed there (and leaving
// the box without it drops the text typed), F5 lists the listed folder again, F4 opens the path
// list and Ctrl+A selects everything. Enter and Escape elsewhere stay unbound: the dialog has no
// default or cancel button. The access keys are the captions' (Alt+I, Alt+N and Alt+T reach the
// boxes, Alt+O and Alt+C press Open and Cancel).
#include "dialog/frm_cd.h"
#include "dialog/toolkit/message_box.h"
#include "helpers/system_paths.h"

#include <vector>

// "Look in:" comes after its box in the tab order, and "Files of Type:" and "Filename:" before
// theirs: each label names its box itself.
void frmCD::NameTheBoxes() {
  lblLookin.Names(cboPath);
  lblFileName.Names(txtFilename);
  lblFileType.Names(cboFilter);
}

void frmCD::Form_KeyDown(int &KeyCode, ShiftState Shift) {
  if (KeyCode == kKeyF5 && Shift == ShiftState::None) {
    KeyCode = 0;
    ShowFolder(ListedFolder());
  } else if (KeyCode == kKeyUp && Shift == ShiftState::Alt) {
    // In a combo box Alt+Up opens and closes its list.
    const Control *focus = ActiveControl();
    if (focus != &cboPath && focus != &cboFilter) {
      KeyCode = 0;
      cmdBack_Click();
    }
  } else if (KeyCode == kKeyF4 && Shift == ShiftState::None) {
    // As in the system's file dialogs, the path list; a combo box opens and closes its own.
    const Control *focus = ActiveControl();
    if (focus != &cboPath && focus != &cboFilter) {
      KeyCode = 0;
      cboPath.SetFocus();
      cboPath.ShowList();
    }
  }
}

void frmCD::LV_KeyDown(int &KeyCode, ShiftState Shift) {
  if (KeyCode == kKeyBack && Shift == ShiftState::None) {
    KeyCode = 0;
    cmdBack_Click();
  } else if (KeyCode == kKeyReturn && Shift == ShiftState::None) {
    // As a double-click on a folder item; a file, several items or none: nothing (and not Open).
    KeyCode = 0;
    const std::vector<ListItem> selected = LV.SelectedItems();
    if (selected.size() == 1 && IsFolderItem(selected.front())) {
      ShowFolder(FullPathOf(selected.front()));
    }
  } else if (KeyCode == kKeyA && Shift == ShiftState::Ctrl) {
    KeyCode = 0;
    LV.SelectAll();
    // The file name box shows the selection as a click on an item does.
    if (const std::optional<ListItem> current = LV.SelectedItem()) {
      LV_ItemClick(*current);
    }
  }
}

void frmCD::cboPath_KeyPress(int &KeyAscii) {
  if (KeyAscii != kKeyReturn) {
    return;
  }
  KeyAscii = 0;
  // A mistyped path must not empty the list or join the path list: the user is told and can
  // correct it. The dialog's own messages are modal to it, whichever window is active.
  const std::wstring typed = cboPath.Text();
  if (!FolderExists(typed)) {
    ShowMessage(L"Not a valid Directory", hWnd());
    return;
  }
  ShowFolder(typed);
}

void frmCD::cboPath_LostFocus() {
  // As an address bar does: a path typed without Enter is dropped, so that the box always names the
  // folder the list shows.
  if (cboPath.Text() != ListedFolder())
    cboPath.SetText(ListedFolder());
}
