// The keys people reach for in a file dialog: Backspace goes up one level, Enter in the path box
// lists the folder typed there, F5 lists the current folder again and Ctrl+A selects everything.
// Enter and Escape elsewhere stay unbound: the dialog has no default or cancel button.
#include "dialog/frm_cd.h"

void frmCD::Form_KeyDown(int &KeyCode, int Shift) {
  if (KeyCode == kKeyF5 && Shift == 0) {
    KeyCode = 0;
    ShowFolder(cboPath.Text());
  }
}

void frmCD::LV_KeyDown(int &KeyCode, int Shift) {
  if (KeyCode == kKeyBack && Shift == 0) {
    KeyCode = 0;
    cmdBack_Click();
  } else if (KeyCode == kKeyA && Shift == kCtrlMask) {
    KeyCode = 0;
    LV.SelectAll();
    // The file name box shows the selection as a click on an item does.
    if (const std::optional<ListItem> current = LV.SelectedItem()) {
      LV_ItemClick(*current);
    }
  }
}

void frmCD::cboPath_KeyPress(int &KeyAscii) {
  if (KeyAscii == kKeyReturn) {
    KeyAscii = 0;
    ShowFolder(cboPath.Text());
  }
}
