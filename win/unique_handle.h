#pragma once
// Move-only owners of system handles: one template, one close function per kind.

#include "hresult.h"

#include <windows.h>

#include <commctrl.h>

#include <utility>

namespace win_detail {
// Whether a value holds something to close: Close::IsValid when the kind has one (a kind that
// pairs a handle with what it belongs to), otherwise anything but Close::Invalid().
template <class Close, class T> bool Holds(const T &handle) noexcept {
  if constexpr (requires { Close::IsValid(handle); })
    return Close::IsValid(handle);
  else
    return !(handle == Close::Invalid());
}
} // namespace win_detail

// Owns one handle of type T and closes it once with Close::Close. Close::Invalid() is the value
// that holds nothing (null unless the kind says otherwise); a value that holds nothing is never
// closed. Closing keeps the thread's last error, so an owner may go between a failed call and
// the GetLastError that reads it.
template <class T, class Close> class UniqueHandle {
public:
  UniqueHandle() noexcept = default;
  explicit UniqueHandle(T handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle &&other) noexcept : handle_(other.release()) {}
  UniqueHandle &operator=(UniqueHandle &&other) noexcept {
    if (this != &other)
      reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle &) = delete;
  UniqueHandle &operator=(const UniqueHandle &) = delete;
  ~UniqueHandle() { reset(); }

  T get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return win_detail::Holds<Close>(handle_); }

  // The address to receive a new handle; closes the one held.
  T *put() noexcept {
    reset();
    return &handle_;
  }
  // Gives the handle up without closing it.
  T release() noexcept { return std::exchange(handle_, Close::Invalid()); }
  // Closes the handle held and takes another (or none).
  void reset(T handle = Close::Invalid()) noexcept {
    const T old = std::exchange(handle_, handle);
    if (win_detail::Holds<Close>(old)) {
      const KeepLastError kept;
      Close::Close(old);
    }
  }

private:
  T handle_ = Close::Invalid();
};

namespace win_detail {
template <class T> struct NullIsInvalid {
  static T Invalid() noexcept { return nullptr; }
};

struct FindClose : NullIsInvalid<HANDLE> {
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE handle) noexcept { ::FindClose(handle); }
};

struct CloseHandle : NullIsInvalid<HANDLE> {
  static void Close(HANDLE handle) noexcept { ::CloseHandle(handle); }
};

struct CloseFileHandle : CloseHandle {
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
};

struct FreeLibrary : NullIsInvalid<HMODULE> {
  static void Close(HMODULE module) noexcept { ::FreeLibrary(module); }
};

struct RegistryKeyClose : NullIsInvalid<HKEY> {
  static void Close(HKEY key) noexcept { RegCloseKey(key); }
};

struct DeleteDC : NullIsInvalid<HDC> {
  static void Close(HDC dc) noexcept { ::DeleteDC(dc); }
};

template <class T> struct DeleteObject : NullIsInvalid<T> {
  static void Close(T object) noexcept { ::DeleteObject(object); }
};

struct DestroyIcon : NullIsInvalid<HICON> {
  static void Close(HICON icon) noexcept { ::DestroyIcon(icon); }
};

struct DestroyWindow : NullIsInvalid<HWND> {
  static void Close(HWND window) noexcept { ::DestroyWindow(window); }
};

struct ReleaseActCtx : NullIsInvalid<HANDLE> {
  static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(HANDLE context) noexcept { ::ReleaseActCtx(context); }
};

struct DeactivateActCtx {
  static ULONG_PTR Invalid() noexcept { return 0; }
  static void Close(ULONG_PTR cookie) noexcept { ::DeactivateActCtx(0, cookie); }
};
} // namespace win_detail

// A kernel object: a process, a thread, an event.
using UniqueKernelHandle = UniqueHandle<HANDLE, win_detail::CloseHandle>;
// A file from CreateFileW, which fails with INVALID_HANDLE_VALUE.
using UniqueFileHandle = UniqueHandle<HANDLE, win_detail::CloseFileHandle>;
// A folder search from FindFirstFileExW.
using UniqueFindHandle = UniqueHandle<HANDLE, win_detail::FindClose>;
// A module loaded with LoadLibraryW.
using UniqueModule = UniqueHandle<HMODULE, win_detail::FreeLibrary>;
// An open registry key.
using UniqueRegistryKey = UniqueHandle<HKEY, win_detail::RegistryKeyClose>;
// A memory device context from CreateCompatibleDC.
using UniqueDC = UniqueHandle<HDC, win_detail::DeleteDC>;
// A GDI bitmap.
using UniqueBitmap = UniqueHandle<HBITMAP, win_detail::DeleteObject<HBITMAP>>;
// A GDI font from CreateFontIndirectW.
using UniqueFont = UniqueHandle<HFONT, win_detail::DeleteObject<HFONT>>;
// An icon made with CreateIconIndirect.
using UniqueIcon = UniqueHandle<HICON, win_detail::DestroyIcon>;
// A window of the calling thread's own from CreateWindowExW.
using UniqueWindow = UniqueHandle<HWND, win_detail::DestroyWindow>;
// An activation context from CreateActCtxW, which fails with INVALID_HANDLE_VALUE.
using UniqueActCtx = UniqueHandle<HANDLE, win_detail::ReleaseActCtx>;
// An activation context made the calling thread's current one, by the cookie ActivateActCtx gave;
// deactivated on the same thread, in the reverse order of activation, as scopes end.
using ActCtxActivation = UniqueHandle<ULONG_PTR, win_detail::DeactivateActCtx>;
// Activates the context on this thread; holds nothing when that fails.
inline ActCtxActivation ActivateActCtxOnThread(HANDLE context) noexcept {
  ULONG_PTR cookie = 0;
  return ActCtxActivation(::ActivateActCtx(context, &cookie) ? cookie : 0);
}

namespace win_detail {
// A handle with what it belongs to, for the kinds given back with both: a window's device
// context, and the object a selection replaced in its device context. Only the handle says
// whether there is anything to give back: a GetDC or SelectObject that failed leaves a null one
// beside its window or device context.
template <class Owner, class Handle> struct HandleOf {
  Owner owner{};
  Handle handle{};
  static HandleOf Invalid() noexcept { return {}; }
  static bool IsValid(const HandleOf &held) noexcept { return held.handle != nullptr; }
};

struct ReleaseDC : HandleOf<HWND, HDC> {
  static void Close(HandleOf<HWND, HDC> held) noexcept { ::ReleaseDC(held.owner, held.handle); }
};

struct RestoreSelection : HandleOf<HDC, HGDIOBJ> {
  static void Close(HandleOf<HDC, HGDIOBJ> held) noexcept { SelectObject(held.owner, held.handle); }
};
} // namespace win_detail

// A window's device context from GetDC (owner: the window; handle: the DC), given back with ReleaseDC.
using UniqueWindowDC = UniqueHandle<win_detail::HandleOf<HWND, HDC>, win_detail::ReleaseDC>;
// The device context of a window (or of the screen, for none); named apart from ::GetWindowDC.
inline UniqueWindowDC WindowDCOf(HWND window) noexcept { return UniqueWindowDC({window, GetDC(window)}); }

// An object selected into a device context, the one it replaced put back at the end.
using SelectionRestore = UniqueHandle<win_detail::HandleOf<HDC, HGDIOBJ>, win_detail::RestoreSelection>;
inline SelectionRestore SelectInto(HDC dc, HGDIOBJ object) noexcept {
  return SelectionRestore({dc, SelectObject(dc, object)});
}
