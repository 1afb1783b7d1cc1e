// Moving between folders: the path list, the up-one-level button and double-clicks in the list.
#include "dialog/frm_cd.h"
#include "dialog/navigation_steps.h"
#include "helpers/letter_case.h"
#include "helpers/system_paths.h"
#include "helpers/text_helpers.h"

#include <shellapi.h>

void frmCD::cboPath_Click() { ShowFolder(cboPath.Text()); }

void frmCD::cmdBack_Click() {
  const std::wstring p = ListedFolder();
  if (p.size() == 3 && p[1] == L':') {
    return; // a drive root: there is no level above it
  }
  std::wstring q = ParentFolder(p);
  if (q.size() == 2) {
    q = UpperCase(q) + L"\\"; // a drive, named as the drive roots stand in the path list
  }
  ShowFolder(q);
}

void frmCD::LV_MouseDown(MouseButton /*Button*/, ShiftState /*Shift*/, float x, float y) {
  LastMouseX = RoundHalfToEven(x);
  LastMouseY = RoundHalfToEven(y);
}

bool frmCD::IsFolderItem(const ListItem &item) const { return item.Icon() == ImageIndex(ImageSlot::Folder); }

std::wstring frmCD::FullPathOf(const ListItem &item) const {
  // The name as stored, not the label: on a case-sensitive folder Case and CASE are two folders.
  return WithBackslash(ListedFolder()) + std::wstring(item.Name());
}

void frmCD::LV_DblClick() {
  const std::optional<ListItem> item = LV.HitTest(static_cast<float>(LastMouseX), static_cast<float>(LastMouseY));
  if (!item) {
    return; // no item where the button went down
  }
  const std::wstring fullPath = FullPathOf(*item);
  if (IsFolderItem(*item)) {
    ShowFolder(fullPath);
    return;
  }
  // What the shell reports is not examined: the dialog stays as it is either way.
  const std::wstring shellPath = FileSystemPath(fullPath);
  ShellExecuteW(hWnd(), L"Open", shellPath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
