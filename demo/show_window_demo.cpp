// Shows the dialog window with a few fixed items, two of them selected.
//   show_window_demo                      until the window is closed
//   show_window_demo --screenshot FILE    saves the window as a 24-bit BMP after it has painted,
//                                         then closes it
#include "demo/console_output.h"
#include "dialog/frm_cd.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kPaintedDelayMilliseconds = 700;

std::shared_ptr<frmCD> dialog;
std::wstring screenshotPath;

void FillWithSampleItems(frmCD &form) {
  form.SetCaption(L"Open");
  form.cboPath.AddItem(L"C:\\");
  form.cboPath.AddItem(L"C:\\Users\\Public\\Music");
  form.cboPath.SetText(L"C:\\Users\\Public\\Music");
  form.cboFilter.AddItem(L"Music files (*.mp3)");
  form.cboFilter.SetText(L"Music files (*.mp3)");
  ListItemCollection &items = form.LV.ListItems();
  items.Clear();
  for (const wchar_t *folder : {L"Albums", L"Live Recordings", L"Playlists"})
    items.Add(folder, 1, 1);
  for (const wchar_t *file :
       {L"Blue In Green.mp3", L"Clair De Lune.mp3", L"Liner Notes.txt", L"So What.mp3", L"Été Indien.mp3"})
    items.Add(file, 2, 2);
  items(4).SetSelected(true);
  items(7).SetSelected(true);
  form.txtFilename.SetText(L"C:\\Users\\Public\\Music\\Blue In Green.mp3 C:\\Users\\Public\\Music\\So What.mp3");
}

// The window as it is on the screen, frame included, written as a bottom-up 24-bit BMP.
bool SaveWindowPicture(HWND window, const std::wstring &path) {
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const UniqueWindowDC screenDC = WindowDCOf(nullptr);
  const HDC screen = screenDC.get().handle;
  const UniqueDC canvas(CreateCompatibleDC(screen));
  BITMAPINFO format{};
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  const UniqueBitmap picture(CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  const SelectionRestore selected = SelectInto(canvas.get(), picture.get());
  const bool copied = BitBlt(canvas.get(), 0, 0, width, height, screen, frame.left, frame.top, SRCCOPY) != FALSE;
  GdiFlush();
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD pixelBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42; // "BM"
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + pixelBytes;
  bool written = false;
  if (copied) {
    FILE *file = _wfopen(path.c_str(), L"wb");
    if (file != nullptr) {
      written = std::fwrite(&header, sizeof header, 1, file) == 1 &&
                std::fwrite(&format.bmiHeader, sizeof format.bmiHeader, 1, file) == 1 &&
                std::fwrite(bits, pixelBytes, 1, file) == 1;
      written = std::fclose(file) == 0 && written;
    }
  }
  return written;
}

void CALLBACK TakeScreenshot(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  const bool saved = SaveWindowPicture(dialog->hWnd(), screenshotPath);
  PrintLine(saved ? L"Saved the window to " + screenshotPath : L"Could not save the window to " + screenshotPath);
  dialog->UnloadWindow();
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"--screenshot")
    screenshotPath = argv[2];
  else if (argc != 1) {
    PrintLine(L"usage: show_window_demo [--screenshot FILE.bmp]");
    return 2;
  }
  dialog = std::make_shared<frmCD>(std::make_shared<DialogSettings>());
  // Loaded without the opening handler, which would list a folder of this machine.
  dialog->Load = nullptr;
  dialog->LoadWindow();
  FillWithSampleItems(*dialog);
  dialog->Move(1200, 900);
  if (!screenshotPath.empty())
    SetTimer(nullptr, 0, kPaintedDelayMilliseconds, TakeScreenshot);
  dialog->ShowModal();
  dialog.reset();
  return 0;
}
