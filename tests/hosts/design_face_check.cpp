#include "tests/hosts/design_face_check.h"

#include "tests/support/com_support.h"

#include <gtest/gtest.h>

#include <ole2.h>

namespace {
constexpr COLORREF kLightCyan = RGB(128, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlueViolet = RGB(64, 0, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kPaper = RGB(255, 0, 255); // not in the face: shows where nothing was drawn

struct Pixel {
  int x;
  int y;
  COLORREF colour;
  const char *part;
};

// A few pixels of each part, corners and edge midpoints, so a face shifted, mirrored or scaled by
// a pixel fails.
constexpr Pixel kFacePixels[] = {
    {0, 0, kLightCyan, "margin, top left"},
    {31, 31, kLightCyan, "margin, bottom right"},
    {1, 16, kLightCyan, "margin, left edge"},
    {16, 30, kLightCyan, "margin, bottom edge"},
    {2, 2, kBlack, "outline, top left"},
    {29, 2, kBlack, "outline, top right"},
    {2, 29, kBlack, "outline, bottom left"},
    {29, 29, kBlack, "outline, bottom right"},
    {16, 2, kBlack, "outline, top edge"},
    {3, 3, kLightCyan, "highlight, top left of the tile"},
    {16, 3, kLightCyan, "highlight, top edge"},
    {3, 16, kLightCyan, "highlight, left edge"},
    {4, 4, kBlueViolet, "face, top left"},
    {26, 26, kBlueViolet, "face, bottom right"},
    {5, 16, kBlueViolet, "face, left of the glyph"},
    {16, 5, kBlueViolet, "face, above the glyph"},
    {27, 16, kNavy, "shadow, right edge"},
    {28, 16, kNavy, "shadow, right edge outer column"},
    {16, 27, kNavy, "shadow, bottom edge"},
    {16, 28, kNavy, "shadow, bottom edge outer row"},
    {28, 28, kNavy, "shadow, bottom right corner"},
    {16, 8, kBlack, "glyph, title bar"},
};

// A 32 x 32 top-down 32-bit DIB selected into a memory DC, filled with kPaper.
class Canvas {
public:
  Canvas() : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, 32, 32};
    HBRUSH paper = CreateSolidBrush(kPaper);
    FillRect(dc_, &all, paper);
    DeleteObject(paper);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  HDC dc() const { return dc_; }
  bool ok() const { return dc_ != nullptr && bitmap_ != nullptr; }

private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

std::string ColourText(COLORREF colour) {
  return "RGB(" + std::to_string(GetRValue(colour)) + ", " + std::to_string(GetGValue(colour)) + ", " +
         std::to_string(GetBValue(colour)) + ")";
}
} // namespace

void ExpectDesignFaceDrawnBy(const std::function<HRESULT(HDC dc, const RECT &bounds)> &draw) {
  Canvas canvas;
  ASSERT_TRUE(canvas.ok());
  const RECT bounds{0, 0, 32, 32};
  const HRESULT drawn = draw(canvas.dc(), bounds);
  ASSERT_EQ(drawn, S_OK) << HresultText(drawn);
  GdiFlush();
  for (const Pixel &pixel : kFacePixels) {
    const COLORREF actual = GetPixel(canvas.dc(), pixel.x, pixel.y);
    EXPECT_EQ(ColourText(actual), ColourText(pixel.colour))
        << pixel.part << " at (" << pixel.x << ", " << pixel.y << ")";
  }
}

void ExpectDesignFace(IUnknown *control) {
  ExpectDesignFaceDrawnBy(
      [control](HDC dc, const RECT &bounds) { return OleDraw(control, DVASPECT_CONTENT, dc, &bounds); });
}
