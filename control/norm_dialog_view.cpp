// Drawing: the control's face, which a host's designer shows. At run time the control is
// invisible, and containers that honour that never ask it to draw.
#include "control/component_numbers.h"
#include "control/norm_dialog.h"
#include "win/module.h"
#include "win/unique_handle.h"

STDMETHODIMP NormDialog::Draw(DWORD aspect, LONG, void *, DVTARGETDEVICE *, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                              BOOL(STDMETHODCALLTYPE *)(ULONG_PTR), ULONG_PTR) noexcept {
  if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_ICON && aspect != DVASPECT_THUMBNAIL) {
    return DV_E_DVASPECT;
  }
  if (dc == nullptr || bounds == nullptr) {
    return E_INVALIDARG;
  }
  const UniqueBitmap face(static_cast<HBITMAP>(
      LoadImageW(ThisModule(), MAKEINTRESOURCEW(IDB_DESIGN_FACE), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  const UniqueDC source(CreateCompatibleDC(dc));
  if (!face || !source) {
    return E_OUTOFMEMORY;
  }
  BITMAP size{};
  GetObjectW(face.get(), sizeof(size), &size);
  const SelectionRestore selected = SelectInto(source.get(), face.get());
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  const BOOL drawn = StretchBlt(dc, bounds->left, bounds->top, bounds->right - bounds->left,
                                bounds->bottom - bounds->top, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
  return drawn ? S_OK : E_FAIL;
}

STDMETHODIMP NormDialog::GetColorSet(DWORD, LONG, void *, DVTARGETDEVICE *, HDC, LOGPALETTE **colors) noexcept {
  if (colors == nullptr) {
    return E_POINTER;
  }
  *colors = nullptr;
  return S_FALSE; // no palette of its own
}

STDMETHODIMP NormDialog::Freeze(DWORD, LONG, void *, DWORD *freezeCookie) noexcept {
  if (freezeCookie == nullptr) {
    return E_POINTER;
  }
  *freezeCookie = 0;
  return E_NOTIMPL;
}

STDMETHODIMP NormDialog::Unfreeze(DWORD) noexcept { return E_NOTIMPL; }

STDMETHODIMP NormDialog::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink *sink) noexcept {
  viewAspects_ = aspects;
  viewAdviseFlags_ = flags;
  viewSink_ = ComPtr<IAdviseSink>::Copy(sink);
  return S_OK;
}

STDMETHODIMP NormDialog::GetAdvise(DWORD *aspects, DWORD *flags, IAdviseSink **sink) noexcept {
  if (aspects != nullptr) {
    *aspects = viewAspects_;
  }
  if (flags != nullptr) {
    *flags = viewAdviseFlags_;
  }
  if (sink != nullptr) {
    viewSink_.copy_to(sink);
  }
  return S_OK;
}

STDMETHODIMP NormDialog::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE *, SIZEL *size) noexcept {
  return GetExtent(aspect, size);
}
