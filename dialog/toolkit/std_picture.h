#pragma once

#include "win/unique_handle.h"

#include <windows.h>

#include <memory>

// A picture shared by whoever shows it (an image list, a button), like the component model's
// picture object: the bitmap is deleted when the last holder lets it go.
class StdPicture {
public:
  StdPicture() = default;
  // Takes ownership of the bitmap.
  explicit StdPicture(HBITMAP bitmap);

  HBITMAP Handle() const noexcept { return bitmap_ ? bitmap_->get() : nullptr; }
  bool Empty() const noexcept { return !bitmap_; }

  friend bool operator==(const StdPicture &left, const StdPicture &right) { return left.bitmap_ == right.bitmap_; }

private:
  std::shared_ptr<const UniqueBitmap> bitmap_;
};

// A bitmap resource of the toolkit's module, kept in its stored colour depth.
StdPicture LoadPictureResource(int resourceId);
