#pragma once

#include <windows.h>

#include <utility>

// Owns a GDI object (bitmap, brush, pen, ...) and deletes it once.
class GdiObject {
public:
  explicit GdiObject(HGDIOBJ object = nullptr) noexcept : object_(object) {}
  GdiObject(GdiObject &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GdiObject(const GdiObject &) = delete;
  GdiObject &operator=(const GdiObject &) = delete;
  ~GdiObject() {
    if (object_ != nullptr) {
      DeleteObject(object_);
    }
  }
  HGDIOBJ get() const noexcept { return object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }

private:
  HGDIOBJ object_;
};

// Owns a memory device context from CreateCompatibleDC.
class MemoryDC {
public:
  explicit MemoryDC(HDC compatibleWith) noexcept : dc_(CreateCompatibleDC(compatibleWith)) {}
  MemoryDC(const MemoryDC &) = delete;
  MemoryDC &operator=(const MemoryDC &) = delete;
  ~MemoryDC() {
    if (dc_ != nullptr) {
      DeleteDC(dc_);
    }
  }
  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
  HDC dc_;
};

// Selects an object into a device context for a scope and puts the old one back.
class ScopedSelection {
public:
  ScopedSelection(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
  ScopedSelection(const ScopedSelection &) = delete;
  ScopedSelection &operator=(const ScopedSelection &) = delete;
  ~ScopedSelection() { SelectObject(dc_, old_); }

private:
  HDC dc_;
  HGDIOBJ old_;
};
