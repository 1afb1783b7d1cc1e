#pragma once

#include "com_ptr.h"

#include <unknwn.h>

#include <atomic>
#include <tuple>
#include <type_traits>
#include <utility>

// The interfaces an interface derives from, below IUnknown, so QueryInterface finds an object by
// any of them (IViewObject through IViewObject2, IDispatch through a dual interface, ...).
template <class... Interfaces> struct InterfaceList {};
template <class Interface> struct BaseInterfaces { using type = InterfaceList<>; };

namespace win_detail {
// The live objects of every ComObject class in the module. Every module that uses this header
// has its own count, as it has its own ThisModule.
inline std::atomic<long> &LiveComObjects() noexcept {
  static std::atomic<long> count{0};
  return count;
}
} // namespace win_detail

// Whether an object of a ComObject class in the calling module is still alive: a client holds
// the module's code until it lets the last one go, so the module must stay loaded till then.
inline bool ComObjectsAlive() noexcept { return win_detail::LiveComObjects().load() != 0; }

// IUnknown, written once: a COM class derives from ComObject with the interfaces it implements
// and writes nothing else of IUnknown. Each live object counts in ComObjectsAlive.
template <class... Interfaces> class ComObject : public Interfaces... {
public:
  ComObject() { ++win_detail::LiveComObjects(); }
  ComObject(const ComObject &) = delete;
  ComObject &operator=(const ComObject &) = delete;
  virtual ~ComObject() { --win_detail::LiveComObjects(); }

  STDMETHODIMP QueryInterface(REFIID iid, void **object) noexcept override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown *>(static_cast<FirstInterface *>(this));
    } else {
      (FindInterface<Interfaces>(iid, object) || ...);
    }
    if (*object == nullptr) {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }

  STDMETHODIMP_(ULONG) AddRef() noexcept override { return ++references_; }

  STDMETHODIMP_(ULONG) Release() noexcept override {
    const ULONG remaining = --references_;
    if (remaining == 0) {
      delete this;
    }
    return remaining;
  }

private:
  using FirstInterface = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  template <class Interface> bool FindInterface(REFIID iid, void **object) {
    if (iid == __uuidof(Interface) || MatchesBase(iid, typename BaseInterfaces<Interface>::type{})) {
      *object = static_cast<Interface *>(this);
      return true;
    }
    return false;
  }

  template <class... Bases> static bool MatchesBase(REFIID iid, InterfaceList<Bases...>) {
    return (false || ... || (iid == __uuidof(Bases)));
  }

  std::atomic<ULONG> references_{1};
};

// Makes an object of a COM class; the pointer returned holds the reference it starts with.
// Throws std::bad_alloc, and what the class's constructor throws (the object is then gone).
template <class T, class... Arguments> ComPtr<T> Make(Arguments &&...arguments) {
  ComPtr<T> object;
  object.attach(new T(std::forward<Arguments>(arguments)...));
  return object;
}
