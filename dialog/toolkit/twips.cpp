#include "dialog/toolkit/twips.h"

#include "win/unique_handle.h"

#include <windows.h>

#include <atomic>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kHimetricPerInch = 2540.0;

struct ScreenDpi {
  int x;
  int y;
};

// The logical DPI cannot change while a process runs without a new sign-in, so it is read once
// it has been read at all: a read that failed (no screen DC) counts as 96 for that call only.
// Plain atomics, not a guarded static: a guard is the thread runtime's, which can fail.
std::atomic<int> dpiX{0};
std::atomic<int> dpiY{0};

ScreenDpi Dpi() {
  ScreenDpi dpi{dpiX.load(std::memory_order_relaxed), dpiY.load(std::memory_order_relaxed)};
  if (dpi.x > 0 && dpi.y > 0)
    return dpi;
  const UniqueWindowDC screen = WindowDCOf(nullptr);
  dpi = screen
            ? ScreenDpi{GetDeviceCaps(screen.get().handle, LOGPIXELSX), GetDeviceCaps(screen.get().handle, LOGPIXELSY)}
            : ScreenDpi{0, 0};
  if (dpi.x <= 0 || dpi.y <= 0)
    return ScreenDpi{96, 96};
  dpiX.store(dpi.x, std::memory_order_relaxed);
  dpiY.store(dpi.y, std::memory_order_relaxed);
  return dpi;
}

} // namespace

int TwipsToPixelsX(double twips) { return static_cast<int>(std::lround(twips * Dpi().x / kTwipsPerInch)); }
int TwipsToPixelsY(double twips) { return static_cast<int>(std::lround(twips * Dpi().y / kTwipsPerInch)); }
float PixelsToTwipsX(int pixels) { return static_cast<float>(pixels * kTwipsPerInch / Dpi().x); }
float PixelsToTwipsY(int pixels) { return static_cast<float>(pixels * kTwipsPerInch / Dpi().y); }
int HimetricToPixelsX(double himetric) { return static_cast<int>(std::lround(himetric * Dpi().x / kHimetricPerInch)); }
int LogicalDpi() { return Dpi().y; }

int TwipsToPixelsAt(double twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }
float PixelsToTwipsAt(int pixels, int dpi) { return static_cast<float>(pixels * kTwipsPerInch / dpi); }
int HimetricToPixelsAt(double himetric, int dpi) {
  return static_cast<int>(std::lround(himetric * dpi / kHimetricPerInch));
}
