/*
 * Runs a small state machine on a 30 ms timer while showOpen blocks the thread, so each tick
 * arrives through the message loop that runs inside showOpen. DriveDialog sets up the one Drive,
 * OnTick moves it from stage to stage, and every wait has a time limit after which the drive goes
 * on and notes the trouble where the plan was not met.
 */
#include "tests/faults/dialog_drive.h"

#include "tests/dialog_handlers/dialog_driver.h"

namespace {
enum class Stage { Listing, Picking, Closing, ClosedByDriver, Destroyed };

struct Drive {
  Closing closing = Closing::Cancel;
  std::size_t expectedItems = 0;
  std::wstring pick;
  Stage stage = Stage::Listing;
  DWORD stageStarted = 0;
  DialogRun run;
};
Drive *current = nullptr; // the host thread's one drive

void Enter(Drive &drive, Stage stage) {
  drive.stage = stage;
  drive.stageStarted = GetTickCount();
}

void BeginClosing(Drive &drive, const DialogWindows &windows) {
  // Read before the button is pressed, while the list still exists.
  drive.run.listed = ItemTexts(windows.LV);
  switch (drive.closing) {
  case Closing::Open:
    PressButton(windows.cmdOpen);
    break;
  case Closing::Cancel:
    PressButton(windows.cmdCanc);
    break;
  case Closing::CloseBox:
    CloseWithCloseBox(windows.form);
    break;
  }
  Enter(drive, Stage::Closing);
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
  Drive &drive = *current;
  const DialogWindows windows = FindDialog();
  // No dialog yet, or no longer: the stage stays as it is.
  if (windows.form == nullptr) {
    return;
  }
  if (!drive.run.shown) {
    drive.run.shown = true;
    // Restarts the clock, so the 3 s for the listing count from the dialog's appearance and not
    // from the call of showOpen.
    Enter(drive, Stage::Listing);
  }
  const DWORD inStage = GetTickCount() - drive.stageStarted;
  switch (drive.stage) {
  case Stage::Listing:
    // On a timeout the drive goes on with what is listed; for Open, a missing pick is then
    // reported.
    if (ItemTexts(windows.LV).size() >= drive.expectedItems || inStage > 3000) {
      if (drive.closing != Closing::Open) {
        BeginClosing(drive, windows);
        break;
      }
      const int position = PositionOf(windows.LV, drive.pick);
      if (position < 0) {
        drive.run.trouble = "the file to pick was not listed";
        BeginClosing(drive, windows);
        break;
      }
      ClickItem(windows.LV, position);
      Enter(drive, Stage::Picking);
    }
    break;
  case Stage::Picking:
    // The Filename box shows the picked file's whole path.
    if (TextOf(windows.txtFilename).ends_with(L"\\" + drive.pick)) {
      BeginClosing(drive, windows);
    } else if (inStage > 2000) {
      drive.run.trouble = "the Filename box did not show the picked file";
      BeginClosing(drive, windows);
    }
    break;
  case Stage::Closing:
    if (inStage > 3000) {
      drive.run.trouble += std::string(drive.run.trouble.empty() ? "" : "; ") + "the dialog stayed open";
      CloseWithCloseBox(windows.form);
      Enter(drive, Stage::ClosedByDriver);
    }
    break;
  case Stage::ClosedByDriver:
    if (inStage > 3000) {
      drive.run.trouble += "; not even its close box closed it";
      DestroyWindow(windows.form);
      Enter(drive, Stage::Destroyed);
    }
    break;
  case Stage::Destroyed:
    break;
  }
}
} // namespace

DialogRun DriveDialog(const std::function<HRESULT()> &showOpen, Closing closing, std::size_t expectedItems,
                      const std::wstring &pick) {
  Drive drive;
  drive.closing = closing;
  drive.expectedItems = expectedItems;
  drive.pick = pick;
  Enter(drive, Stage::Listing);
  // OnTick uses this pointer unchecked, so it is set before the timer starts and cleared after the
  // timer is stopped.
  current = &drive;
  const UINT_PTR timer = SetTimer(nullptr, 0, 30, OnTick);
  drive.run.result = showOpen();
  KillTimer(nullptr, timer);
  current = nullptr;
  return drive.run;
}
