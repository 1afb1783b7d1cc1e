#pragma once

#include "control/module_lifetime.h"

#include <unknwn.h>

// What a member that runs a message loop (the modal dialog, a message box) holds until it returns:
// a reference on its own object, which the host may release from inside the loop, and the
// component file, which the host may then ask to unload (form hosts call CoFreeUnusedLibraries
// on a timer). Both are given back only after the loop and the window are gone.
class KeepAlive {
public:
  explicit KeepAlive(IUnknown *object) noexcept : object_(object) {
    object_->AddRef();
    LockModule();
  }
  ~KeepAlive() {
    UnlockModule();
    object_->Release();
  }
  KeepAlive(const KeepAlive &) = delete;
  KeepAlive &operator=(const KeepAlive &) = delete;

private:
  IUnknown *object_;
};
