// Selection, confirmation and closing: the file name box, Open, Cancel and the unload.
#include "dialog/frm_cd.h"
#include "dialog/item_paths.h"
#include "dialog/toolkit/busy_spell.h"
#include "dialog/toolkit/message_box.h"
#include "helpers/text_helpers.h"
#include "settings/dialog_settings.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
// What the Filename box may be given: the edit control lays out its whole line at once, and
// takes about 35 bytes of memory per character to do so (Wine's, measuring the glyphs of the
// whole text; a 32-bit host given the 55 million characters of a million paths runs out of
// address space inside the text measurement and crashes). The box gets no more than fits in an
// quarter of the memory the process can still use, with room for the rest of the dialog's work.
constexpr std::size_t kBoxBytesPerCharacter = std::size_t{4} * 36;

std::size_t FilenameBoxRoom() {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  if (GlobalMemoryStatusEx(&memory) == FALSE) {
    return std::size_t{1} << 20; // unknown: still the paths of thousands of files
  }
  const ULONGLONG usable = std::min(memory.ullAvailVirtual, memory.ullAvailPhys);
  return static_cast<std::size_t>(std::min<ULONGLONG>(usable / kBoxBytesPerCharacter, SIZE_MAX));
}

// The paths shown, then how many are not.
std::wstring WithPathsLeftOut(const std::wstring &shown, std::size_t leftOut) {
  return shown + (shown.empty() ? L"" : L" ") + L"(" + std::to_wstring(leftOut) + L" more not shown)";
}

// The first steps of both buttons' Click: act on a press only, and put the button up again.
// The reset raises Click once more, which ends here.
bool TakePress(CheckBox &button) {
  if (button.Value() != 1) {
    return false;
  }
  button.SetValue(0);
  return true;
}
} // namespace

void frmCD::LV_ItemClick(ListItem /*Item*/) {
  const std::vector<std::wstring_view> names = SelectedNames();
  // The paths of a whole huge folder take a while to join: the window answers meanwhile.
  const BusySpell joining;
  const ItemPaths::Joined shown =
      ItemPaths(ListedFolder()).ShownPaths(names, FilenameBoxRoom(), BusySpell::LookAtQueue);
  // With nothing selected the box shows nothing.
  if (shown.leftOut == 0) {
    txtFilename.SetText(shown.text);
  } else {
    txtFilename.SetText(WithPathsLeftOut(shown.text, shown.leftOut));
  }
}

void frmCD::cmdOpen_Click() {
  if (!TakePress(cmdOpen)) {
    return;
  }
  DialogSettings &settings = *Settings;
  const std::vector<std::wstring_view> names = SelectedNames();
  {
    const BusySpell joining;
    ItemPaths(ListedFolder()).AppendEachPath(settings.FileNames, names, L'\0', BusySpell::LookAtQueue);
  }
  if (!settings.FileNames.empty()) {
    settings.FileNames.pop_back();
    UnloadWindow();
  } else {
    ShowMessage(L"No Files Selected", hWnd());
  }
}

std::vector<std::wstring_view> frmCD::SelectedNames() {
  std::vector<std::wstring_view> names;
  const std::vector<ListItem> selected = LV.SelectedItems();
  names.reserve(selected.size());
  for (const ListItem item : selected) {
    names.push_back(item.Name());
  }
  return names;
}

void frmCD::cmdCanc_Click() {
  if (!TakePress(cmdCanc)) {
    return;
  }
  Settings->Cancelled = VARIANT_TRUE;
  UnloadWindow();
}

void frmCD::Form_QueryUnload(int & /*Cancel*/, UnloadCause UnloadMode) {
  // Closed from outside the dialog's own buttons (the close box, a destroyed window, the program's
  // quit message): the host gets what Cancel gives.
  if (UnloadMode != UnloadCause::FromCode) {
    Settings->Cancelled = VARIANT_TRUE;
  }
}

void frmCD::Form_Unload(int & /*Cancel*/) {
  firstRead_.reset();
  LV.ListItems().Clear();
  Settings->DialogForm.reset();
}
