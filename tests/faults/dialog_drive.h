#pragma once
// Drives the control's dialog from the host's thread while ShowOpen runs, as the user would,
// whatever the dialog does: it waits for the listing, picks a file, closes the dialog one of the
// three ways, and closes (then destroys) a dialog that does not go.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

enum class Closing { Open, Cancel, CloseBox };

struct DialogRun {
  HRESULT result = E_FAIL;
  bool shown = false;
  std::vector<std::wstring> listed; // the list's texts when the closing began
  std::string trouble;              // what the driver had to do beyond its plan
};

// Calls showOpen, which returns when the dialog has closed. The driver waits (at most 3 s) for
// `expectedItems` items; for Open it clicks `pick` and waits for the Filename box to show it.
DialogRun DriveDialog(const std::function<HRESULT()> &showOpen, Closing closing, std::size_t expectedItems,
                      const std::wstring &pick);
