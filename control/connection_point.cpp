#include "control/connection_point.h"

#include "control/com_error.h"
#include "win/com_object.h"

#include <olectl.h>

STDMETHODIMP EmptyConnectionPoint::QueryInterface(REFIID iid, void **object) noexcept {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IID_IConnectionPoint) {
    return E_NOINTERFACE;
  }
  *object = static_cast<IConnectionPoint *>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP EmptyConnectionPoint::GetConnectionInterface(IID *iid) noexcept {
  if (iid == nullptr) {
    return E_POINTER;
  }
  *iid = events_;
  return S_OK;
}

STDMETHODIMP EmptyConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer **container) noexcept {
  if (container == nullptr) {
    return E_POINTER;
  }
  ComPtr<IConnectionPointContainer>::Copy(container_).copy_to(container);
  return S_OK;
}

STDMETHODIMP EmptyConnectionPoint::Advise(IUnknown *sink, DWORD *cookie) noexcept {
  if (cookie == nullptr) {
    return E_POINTER;
  }
  *cookie = 0;
  if (sink == nullptr) {
    return E_POINTER;
  }
  // The sink must speak the event interface, as a dispatch interface.
  ComPtr<IUnknown> events;
  if (FAILED(sink->QueryInterface(events_, events.put_void())) &&
      FAILED(sink->QueryInterface(IID_IDispatch, events.put_void()))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  return GuardedCall([&] {
    sinks_.emplace(nextCookie_, std::move(events));
    *cookie = nextCookie_++;
    return S_OK;
  });
}

STDMETHODIMP EmptyConnectionPoint::Unadvise(DWORD cookie) noexcept {
  return sinks_.erase(cookie) == 1 ? S_OK : CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EmptyConnectionPoint::EnumConnections(IEnumConnections **connections) noexcept {
  if (connections == nullptr) {
    return E_POINTER;
  }
  *connections = nullptr;
  return E_NOTIMPL;
}

namespace {
class OnePointEnumerator final : public ComObject<IEnumConnectionPoints> {
public:
  OnePointEnumerator(IConnectionPoint *point, ULONG position)
      : point_(ComPtr<IConnectionPoint>::Copy(point)), position_(position) {}

  STDMETHODIMP Next(ULONG count, IConnectionPoint **points, ULONG *fetched) noexcept override {
    if (points == nullptr || (count > 1 && fetched == nullptr)) {
      return E_POINTER;
    }
    ULONG given = 0;
    if (count > 0 && position_ == 0) {
      point_.copy_to(&points[0]);
      position_ = 1;
      given = 1;
    }
    if (fetched != nullptr) {
      *fetched = given;
    }
    return given == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) noexcept override {
    const bool enough = count <= (1 - position_);
    position_ = count > 0 ? 1 : position_;
    return enough ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() noexcept override {
    position_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumConnectionPoints **copy) noexcept override {
    if (copy == nullptr) {
      return E_POINTER;
    }
    *copy = nullptr;
    return GuardedCall([&] {
      *copy = Make<OnePointEnumerator>(point_.get(), position_).detach();
      return S_OK;
    });
  }

private:
  ComPtr<IConnectionPoint> point_;
  ULONG position_;
};
} // namespace

HRESULT EnumerateOneConnectionPoint(IConnectionPoint *point, IEnumConnectionPoints **points) noexcept {
  if (points == nullptr) {
    return E_POINTER;
  }
  *points = nullptr;
  return GuardedCall([&] {
    *points = Make<OnePointEnumerator>(point, 0).detach();
    return S_OK;
  });
}
