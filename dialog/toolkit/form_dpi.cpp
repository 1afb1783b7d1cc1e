// A form whose window follows the DPI of its monitor: the host's thread was per-monitor aware
// when the window was made, so the system leaves the layout at a new DPI to the window. The form
// lays itself out again from its design in twips: its size, its controls' places and fonts,
// and (through DpiChanged) its pictures; what the controls show stays. Any other window keeps
// the system's DPI, and the system scales it or not as it does all such windows.
#include "dialog/toolkit/form.h"

#include "dialog/toolkit/monitor_dpi.h"
#include "dialog/toolkit/twips.h"
#include "dialog/toolkit/window_values.h"

#include <utility>

namespace {

// Asked of a window that follows its monitor before the system suggests its rectangle at a new
// DPI (Windows 10 1703 and later): the size it will take there.
constexpr UINT kGetDpiScaledSize = 0x02E4;

HFONT SystemDialogFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The system's dialog font at another DPI: its height grows with the DPI, as the system's own
// font at that DPI does.
UniqueFont DialogFontAt(int dpi) {
  if (dpi == LogicalDpi())
    return UniqueFont();
  LOGFONTW font{};
  if (GetObjectW(SystemDialogFont(), sizeof(font), &font) == 0)
    return UniqueFont();
  font.lfHeight = MulDiv(font.lfHeight, dpi, LogicalDpi());
  font.lfWidth = 0;
  return UniqueFont(CreateFontIndirectW(&font));
}

} // namespace

HFONT Form::Font() const noexcept { return font_ ? font_.get() : SystemDialogFont(); }

RECT Form::WindowRectAt(int dpi) const {
  const RECT client{0, 0, TwipsToPixelsAt(design_.clientWidth, dpi), TwipsToPixelsAt(design_.clientHeight, dpi)};
  return WindowRectAround(client, static_cast<DWORD>(WindowValue(window_, GWL_STYLE)),
                          static_cast<DWORD>(WindowValue(window_, GWL_EXSTYLE)), dpi);
}

// A window made on a monitor of another DPI than the system's starts at that DPI.
void Form::TakeMonitorDpi() {
  const int dpi = MonitorDpiOf(window_);
  if (dpi == dpi_)
    return;
  dpi_ = dpi;
  font_ = DialogFontAt(dpi);
  const RECT outer = WindowRectAt(dpi);
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::optional<LRESULT> Form::HandleDpiMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if ((message != WM_DPICHANGED && message != kGetDpiScaledSize) || !FollowsMonitorDpi(window_))
    return std::nullopt;
  const int dpi = LOWORD(wParam);
  if (dpi <= 0)
    return std::nullopt;
  if (message == kGetDpiScaledSize) {
    const RECT outer = WindowRectAt(dpi);
    *reinterpret_cast<SIZE *>(lParam) = SIZE{outer.right - outer.left, outer.bottom - outer.top};
    return TRUE;
  }
  LayOutAtDpi(dpi, *reinterpret_cast<const RECT *>(lParam));
  return 0;
}

void Form::LayOutAtDpi(int dpi, const RECT &suggested) {
  dpi_ = dpi;
  // The old font goes once every control has the new one.
  const UniqueFont previousFont = std::exchange(font_, DialogFontAt(dpi));
  // Where the system suggests, at the size of the design at the new DPI (the suggestion is that
  // size where the system asked for it); the client area is the design's whatever the frame.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT window{};
  RECT client{};
  GetWindowRect(window_, &window);
  GetClientRect(window_, &client);
  const int width = window.right - window.left + TwipsToPixelsAt(design_.clientWidth, dpi) - client.right;
  const int height = window.bottom - window.top + TwipsToPixelsAt(design_.clientHeight, dpi) - client.bottom;
  if (width != window.right - window.left || height != window.bottom - window.top)
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  DpiChanged();
  for (Control *control : tabOrder_)
    control->FollowDpi();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
