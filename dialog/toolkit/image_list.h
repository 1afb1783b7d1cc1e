#pragma once

#include "dialog/toolkit/ole_color.h"
#include "dialog/toolkit/std_picture.h"
#include "dialog/toolkit/system_libraries.h"
#include "win/unique_handle.h"

#include <windows.h>

#include <commctrl.h>

#include <utility>
#include <vector>

namespace toolkit_detail {
struct ImageListDestroy : win_detail::NullIsInvalid<HIMAGELIST> {
  // A list exists only once the common controls are loaded.
  static void Close(HIMAGELIST list) noexcept {
    if (const CommonControlsFunctions *commonControls = CommonControls())
      commonControls->ImageList_Destroy(list);
  }
};
} // namespace toolkit_detail

// An image list from ImageList_Create.
using UniqueImageList = UniqueHandle<HIMAGELIST, toolkit_detail::ImageListDestroy>;

// One stored picture of an image list.
class ListImage {
public:
  explicit ListImage(StdPicture picture) : picture_(std::move(picture)) {}
  // The picture whole, as it was stored, whatever the image list's image size.
  const StdPicture &Picture() const noexcept { return picture_; }

private:
  StdPicture picture_;
};

// Pictures addressed by index from 1. Beside the stored pictures it keeps the system image list
// that list views draw from: one image per picture, of the image size, with the mask colour
// transparent. A picture larger than the image size is drawn there from its top-left part.
class ImageList {
public:
  ImageList(int imageWidth, int imageHeight, OleColor maskColor);
  ImageList(const ImageList &) = delete;
  ImageList &operator=(const ImageList &) = delete;

  void Add(StdPicture picture);
  int Count() const noexcept { return static_cast<int>(images_.size()); }
  // Throws IndexOutOfRange for an index outside 1 to Count().
  const ListImage &ListImages(int index) const;
  HIMAGELIST Handle() const noexcept { return drawn_.get(); }
  // Empties the list and takes another image size, as for a new DPI. Returns the system image
  // list drawn from so far, for its users (list views) to let go of before it is destroyed.
  UniqueImageList Clear(int imageWidth, int imageHeight);

private:
  int imageWidth_;
  int imageHeight_;
  OleColor maskColor_;
  UniqueImageList drawn_;
  std::vector<ListImage> images_;
};
