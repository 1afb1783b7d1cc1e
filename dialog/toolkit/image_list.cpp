#include "dialog/toolkit/image_list.h"

#include "dialog/toolkit/toolkit_errors.h"
#include "win/hresult.h"
#include "win/unique_handle.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A copy of the picture's top-left part at the image size; adding to the system image list
// blackens the masked pixels of what it is given, and the stored picture must stay whole.
StdPicture ImageSizedCopy(const StdPicture &picture, int width, int height) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 24;
  format.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  UniqueBitmap made(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  CheckWin32(static_cast<bool>(made), "CreateDIBSection");
  const HBITMAP copy = made.get();
  StdPicture owned(std::move(made));
  const UniqueDC target(CreateCompatibleDC(nullptr));
  const UniqueDC source(CreateCompatibleDC(nullptr));
  CheckWin32(target && source, "CreateCompatibleDC");
  const SelectionRestore intoTarget = SelectInto(target.get(), copy);
  const SelectionRestore fromSource = SelectInto(source.get(), picture.Handle());
  CheckWin32(BitBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY) != FALSE, "BitBlt");
  return owned;
}

} // namespace

ImageList::ImageList(int imageWidth, int imageHeight, OleColor maskColor)
    : imageWidth_(imageWidth), imageHeight_(imageHeight), maskColor_(maskColor),
      drawn_(RequireCommonControls().ImageList_Create(imageWidth, imageHeight, ILC_COLOR24 | ILC_MASK, 8, 8)) {
  CheckWin32(static_cast<bool>(drawn_), "ImageList_Create");
}

void ImageList::Add(StdPicture picture) {
  if (picture.Empty())
    throw std::invalid_argument("an image list takes no empty picture");
  const StdPicture drawn = ImageSizedCopy(picture, imageWidth_, imageHeight_);
  CheckWin32(RequireCommonControls().ImageList_AddMasked(drawn_.get(), drawn.Handle(), ToColorRef(maskColor_)) >= 0,
             "ImageList_AddMasked");
  images_.emplace_back(std::move(picture));
}

const ListImage &ImageList::ListImages(int index) const {
  if (index < 1 || index > Count())
    throw IndexOutOfRange("image index " + std::to_string(index) + " is not in the image list");
  return images_[static_cast<std::size_t>(index - 1)];
}

UniqueImageList ImageList::Clear(int imageWidth, int imageHeight) {
  UniqueImageList fresh(
      RequireCommonControls().ImageList_Create(imageWidth, imageHeight, ILC_COLOR24 | ILC_MASK, 8, 8));
  CheckWin32(static_cast<bool>(fresh), "ImageList_Create");
  imageWidth_ = imageWidth;
  imageHeight_ = imageHeight;
  images_.clear();
  std::swap(drawn_, fresh);
  return fresh;
}
