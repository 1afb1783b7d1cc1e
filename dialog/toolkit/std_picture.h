#pragma once

#include "win/unique_handle.h"

#include <windows.h>

#include <memory>

// A picture shared by whoever shows it (an image list, a button), like the component model's
// picture object: the bitmap is deleted when the last holder lets it go.
class StdPicture {
public:
  StdPicture() = default;
  // Takes the bitmap over; its owner frees it when the picture cannot be made.
  explicit StdPicture(UniqueBitmap bitmap);

  HBITMAP Handle() const noexcept { return bitmap_ ? bitmap_->get() : nullptr; }
  bool Empty() const noexcept { return !bitmap_; }

  friend bool operator==(const StdPicture &left, const StdPicture &right) { return left.bitmap_ == right.bitmap_; }

private:
  std::shared_ptr<const UniqueBitmap> bitmap_;
};

// A bitmap resource of the toolkit's module, kept in its stored colour depth.
StdPicture LoadPictureResource(int resourceId);

// The picture as an icon that leaves its field clear, so that whatever it is drawn on shows
// around the drawing. The field is the mask colour where it reaches the picture's edge without
// crossing the drawing; a pressed glyph's field is a dither of the mask colour and white, whose
// white is crossed and stays, as the highlight of a latched button. The mask colour inside the
// drawing (a folder's dithered body) stays too. With no mask colour the icon is opaque.
UniqueIcon IconWithClearField(const StdPicture &picture, const COLORREF *maskColor);
