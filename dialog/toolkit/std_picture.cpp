#include "dialog/toolkit/std_picture.h"

#include "win/hresult.h"
#include "win/module.h"

#include <cstdint>
#include <utility>
#include <vector>

StdPicture::StdPicture(UniqueBitmap bitmap) : bitmap_(std::make_shared<const UniqueBitmap>(std::move(bitmap))) {}

StdPicture LoadPictureResource(int resourceId) {
  // A DIB section keeps the stored depth (16 colours, 24-bit) instead of the screen's.
  UniqueBitmap bitmap(static_cast<HBITMAP>(
      LoadImageW(ThisModule(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  CheckWin32(static_cast<bool>(bitmap), "LoadImageW");
  return StdPicture(std::move(bitmap));
}

namespace {

constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

BITMAPINFO TopDownFormat(int width, int height, WORD bits) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = bits;
  format.bmiHeader.biCompression = BI_RGB;
  return format;
}

// The pixels as 0x00RRGGBB, row by row from the top.
std::vector<std::uint32_t> PixelsOf(HBITMAP bitmap, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  BITMAPINFO format = TopDownFormat(width, height, 32);
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  CheckWin32(static_cast<bool>(dc), "CreateCompatibleDC");
  CheckWin32(GetDIBits(dc.get(), bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS) == height, "GetDIBits");
  for (std::uint32_t &pixel : pixels)
    pixel &= kRgbMask;
  return pixels;
}

// The field: the pixels of the mask colour and white reachable from the edge, four ways (a
// one-pixel outline closes the drawing), of which those of the mask colour are clear.
std::vector<bool> ClearField(const std::vector<std::uint32_t> &pixels, int width, int height, std::uint32_t mask) {
  std::vector<bool> reached(pixels.size(), false);
  std::vector<int> pending;
  const auto reach = [&](int x, int y) {
    const int at = y * width + x;
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(at)];
    if (!reached[static_cast<std::size_t>(at)] && (pixel == mask || pixel == kWhite)) {
      reached[static_cast<std::size_t>(at)] = true;
      pending.push_back(at);
    }
  };
  for (int x = 0; x < width; ++x) {
    reach(x, 0);
    reach(x, height - 1);
  }
  for (int y = 0; y < height; ++y) {
    reach(0, y);
    reach(width - 1, y);
  }
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    const int x = at % width;
    const int y = at / width;
    if (x > 0)
      reach(x - 1, y);
    if (x + 1 < width)
      reach(x + 1, y);
    if (y > 0)
      reach(x, y - 1);
    if (y + 1 < height)
      reach(x, y + 1);
  }
  std::vector<bool> clear(pixels.size(), false);
  for (std::size_t at = 0; at < pixels.size(); ++at)
    clear[at] = reached[at] && pixels[at] == mask;
  return clear;
}

} // namespace

UniqueIcon IconWithClearField(const StdPicture &picture, const COLORREF *maskColor) {
  BITMAP size{};
  CheckWin32(GetObjectW(picture.Handle(), sizeof(size), &size) != 0, "GetObjectW");
  const int width = size.bmWidth;
  const int height = size.bmHeight;
  std::vector<std::uint32_t> pixels = PixelsOf(picture.Handle(), width, height);
  std::vector<bool> clear(pixels.size(), false);
  if (maskColor != nullptr) {
    const std::uint32_t mask = (GetRValue(*maskColor) << 16) | (GetGValue(*maskColor) << 8) | GetBValue(*maskColor);
    clear = ClearField(pixels, width, height, mask);
  }

  // The colours, black where clear (the icon's image is combined with what lies under it), and the
  // mask, one bit a pixel, set where clear; its rows are whole 32-bit words.
  const int maskStride = (width + 31) / 32 * 4;
  std::vector<BYTE> maskBits(static_cast<std::size_t>(maskStride) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (clear[at]) {
        pixels[at] = 0;
        maskBits[static_cast<std::size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      }
    }
  }
  const UniqueDC dc(CreateCompatibleDC(nullptr));
  CheckWin32(static_cast<bool>(dc), "CreateCompatibleDC");
  const BITMAPINFO colourFormat = TopDownFormat(width, height, 32);
  void *colourBits = nullptr;
  const UniqueBitmap colour(CreateDIBSection(dc.get(), &colourFormat, DIB_RGB_COLORS, &colourBits, nullptr, 0));
  CheckWin32(static_cast<bool>(colour), "CreateDIBSection");
  std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t *>(colourBits));

  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } maskFormat{TopDownFormat(width, height, 1).bmiHeader, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  const UniqueBitmap maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
  CheckWin32(static_cast<bool>(maskBitmap), "CreateBitmap");
  CheckWin32(SetDIBits(dc.get(), maskBitmap.get(), 0, height, maskBits.data(),
                       reinterpret_cast<const BITMAPINFO *>(&maskFormat), DIB_RGB_COLORS) == height,
             "SetDIBits");

  ICONINFO parts{};
  parts.fIcon = TRUE;
  parts.hbmMask = maskBitmap.get();
  parts.hbmColor = colour.get();
  UniqueIcon icon(CreateIconIndirect(&parts));
  CheckWin32(static_cast<bool>(icon), "CreateIconIndirect");
  return icon;
}
