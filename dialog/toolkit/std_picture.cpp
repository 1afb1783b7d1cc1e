#include "dialog/toolkit/std_picture.h"

#include "win/hresult.h"
#include "win/module.h"

StdPicture::StdPicture(HBITMAP bitmap) : bitmap_(std::make_shared<const UniqueBitmap>(bitmap)) {}

StdPicture LoadPictureResource(int resourceId) {
  // A DIB section keeps the stored depth (16 colours, 24-bit) instead of the screen's.
  HANDLE bitmap = LoadImageW(ThisModule(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  CheckWin32(bitmap != nullptr, "LoadImageW");
  return StdPicture(static_cast<HBITMAP>(bitmap));
}
