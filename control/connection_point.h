#pragma once

#include "win/com_ptr.h"

#include <ocidl.h>

#include <map>

// The connection point of an event interface without members: hosts can connect and disconnect
// their event sinks, and no event is ever raised. It lives inside its container object and shares
// that object's reference count, so handing it out keeps the container alive.
class EmptyConnectionPoint final : public IConnectionPoint {
public:
  EmptyConnectionPoint(IConnectionPointContainer *container, REFIID events) : container_(container), events_(events) {}
  EmptyConnectionPoint(const EmptyConnectionPoint &) = delete;
  EmptyConnectionPoint &operator=(const EmptyConnectionPoint &) = delete;

  REFIID EventInterface() const { return events_; }

  STDMETHODIMP QueryInterface(REFIID iid, void **object) noexcept override;
  STDMETHODIMP_(ULONG) AddRef() noexcept override { return container_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() noexcept override { return container_->Release(); }

  STDMETHODIMP GetConnectionInterface(IID *iid) noexcept override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer **container) noexcept override;
  STDMETHODIMP Advise(IUnknown *sink, DWORD *cookie) noexcept override;
  STDMETHODIMP Unadvise(DWORD cookie) noexcept override;
  STDMETHODIMP EnumConnections(IEnumConnections **connections) noexcept override;

private:
  IConnectionPointContainer *container_;
  IID events_;
  std::map<DWORD, ComPtr<IUnknown>> sinks_;
  DWORD nextCookie_ = 1;
};

// An enumerator over the one connection point of a container.
HRESULT EnumerateOneConnectionPoint(IConnectionPoint *point, IEnumConnectionPoints **points) noexcept;
