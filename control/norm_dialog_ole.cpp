// What containers need to site and activate the control. It has no window: at run time it is
// invisible, and in a designer the container draws it through IViewObject.
#include "control/norm_dialog.h"

namespace {
constexpr DWORD kMiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INVISIBLEATRUNTIME | OLEMISC_SETCLIENTSITEFIRST;
static_assert(kMiscStatus == 132497);
} // namespace

STDMETHODIMP NormDialog::SetClientSite(IOleClientSite *site) {
  clientSite_ = ComPtr<IOleClientSite>::Copy(site);
  return S_OK;
}

STDMETHODIMP NormDialog::GetClientSite(IOleClientSite **site) {
  if (site == nullptr) {
    return E_POINTER;
  }
  *site = ComPtr<IOleClientSite>(clientSite_).detach();
  return S_OK;
}

STDMETHODIMP NormDialog::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

STDMETHODIMP NormDialog::Close(DWORD) {
  InPlaceDeactivate();
  if (adviseHolder_) {
    adviseHolder_->SendOnClose();
  }
  return S_OK;
}

STDMETHODIMP NormDialog::SetMoniker(DWORD, IMoniker *) { return E_NOTIMPL; }

STDMETHODIMP NormDialog::GetMoniker(DWORD, DWORD, IMoniker **moniker) {
  if (moniker == nullptr) {
    return E_POINTER;
  }
  *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP NormDialog::InitFromData(IDataObject *, BOOL, DWORD) { return E_NOTIMPL; }

STDMETHODIMP NormDialog::GetClipboardData(DWORD, IDataObject **data) {
  if (data == nullptr) {
    return E_POINTER;
  }
  *data = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP NormDialog::DoVerb(LONG verb, LPMSG, IOleClientSite *site, LONG, HWND, LPCRECT) {
  switch (verb) {
  case OLEIVERB_PRIMARY:
  case OLEIVERB_SHOW:
  case OLEIVERB_INPLACEACTIVATE:
  case OLEIVERB_UIACTIVATE: {
    if (inPlaceActive_) {
      return S_OK;
    }
    ComPtr<IOleClientSite> activeSite = site != nullptr ? ComPtr<IOleClientSite>::Copy(site) : clientSite_;
    auto inPlaceSite = activeSite.try_as<IOleInPlaceSite>();
    if (!inPlaceSite) {
      return S_OK; // nowhere to activate in; there is nothing to show either
    }
    if (inPlaceSite->CanInPlaceActivate() != S_OK) {
      return E_FAIL;
    }
    const HRESULT activated = inPlaceSite->OnInPlaceActivate();
    if (FAILED(activated)) {
      return activated;
    }
    inPlaceActive_ = true;
    return S_OK;
  }
  case OLEIVERB_HIDE:
  case OLEIVERB_DISCARDUNDOSTATE:
    return S_OK;
  default:
    return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
  }
}

STDMETHODIMP NormDialog::EnumVerbs(IEnumOLEVERB **verbs) { return OleRegEnumVerbs(CLSID_NormDialog, verbs); }

STDMETHODIMP NormDialog::Update() { return S_OK; }

STDMETHODIMP NormDialog::IsUpToDate() { return S_OK; }

STDMETHODIMP NormDialog::GetUserClassID(CLSID *clsid) { return GetClassID(clsid); }

STDMETHODIMP NormDialog::GetUserType(DWORD form, LPOLESTR *userType) {
  return OleRegGetUserType(CLSID_NormDialog, form, userType);
}

STDMETHODIMP NormDialog::SetExtent(DWORD aspect, SIZEL *size) {
  if (size == nullptr) {
    return E_POINTER;
  }
  if (aspect != DVASPECT_CONTENT) {
    return DV_E_DVASPECT;
  }
  extent_ = *size;
  return S_OK;
}

STDMETHODIMP NormDialog::GetExtent(DWORD aspect, SIZEL *size) {
  if (size == nullptr) {
    return E_POINTER;
  }
  if (aspect != DVASPECT_CONTENT) {
    return DV_E_DVASPECT;
  }
  *size = extent_;
  return S_OK;
}

STDMETHODIMP NormDialog::Advise(IAdviseSink *sink, DWORD *cookie) {
  if (!adviseHolder_) {
    const HRESULT created = CreateOleAdviseHolder(adviseHolder_.put());
    if (FAILED(created)) {
      return created;
    }
  }
  return adviseHolder_->Advise(sink, cookie);
}

STDMETHODIMP NormDialog::Unadvise(DWORD cookie) {
  return adviseHolder_ ? adviseHolder_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP NormDialog::EnumAdvise(IEnumSTATDATA **advises) {
  if (advises == nullptr) {
    return E_POINTER;
  }
  *advises = nullptr;
  return adviseHolder_ ? adviseHolder_->EnumAdvise(advises) : E_FAIL;
}

STDMETHODIMP NormDialog::GetMiscStatus(DWORD, DWORD *status) {
  if (status == nullptr) {
    return E_POINTER;
  }
  *status = kMiscStatus;
  return S_OK;
}

STDMETHODIMP NormDialog::SetColorScheme(LOGPALETTE *) { return E_NOTIMPL; }

STDMETHODIMP NormDialog::GetControlInfo(CONTROLINFO *info) {
  if (info == nullptr) {
    return E_POINTER;
  }
  info->cb = sizeof(CONTROLINFO);
  info->hAccel = nullptr;
  info->cAccel = 0;
  info->dwFlags = 0;
  return S_OK;
}

STDMETHODIMP NormDialog::OnMnemonic(MSG *) { return E_NOTIMPL; }

STDMETHODIMP NormDialog::OnAmbientPropertyChange(DISPID) { return S_OK; }

STDMETHODIMP NormDialog::FreezeEvents(BOOL) { return S_OK; }

STDMETHODIMP NormDialog::GetWindow(HWND *window) {
  if (window == nullptr) {
    return E_POINTER;
  }
  *window = nullptr;
  return E_FAIL; // the control has no window of its own
}

STDMETHODIMP NormDialog::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP NormDialog::InPlaceDeactivate() {
  if (!inPlaceActive_) {
    return S_OK;
  }
  inPlaceActive_ = false;
  if (auto inPlaceSite = clientSite_.try_as<IOleInPlaceSite>()) {
    inPlaceSite->OnInPlaceDeactivate();
  }
  return S_OK;
}

STDMETHODIMP NormDialog::UIDeactivate() { return S_OK; }

STDMETHODIMP NormDialog::SetObjectRects(LPCRECT, LPCRECT) { return S_OK; }

STDMETHODIMP NormDialog::ReactivateAndUndo() { return E_NOTIMPL; }

STDMETHODIMP NormDialog::GetClassID(CLSID *clsid) {
  if (clsid == nullptr) {
    return E_POINTER;
  }
  *clsid = CLSID_NormDialog;
  return S_OK;
}

// Nothing is saved with the host's form: loading and saving succeed and carry nothing.
STDMETHODIMP NormDialog::IsDirty() { return S_FALSE; }

STDMETHODIMP NormDialog::Load(IStream *) { return S_OK; }

STDMETHODIMP NormDialog::Save(IStream *, BOOL) { return S_OK; }

STDMETHODIMP NormDialog::GetSizeMax(ULARGE_INTEGER *size) {
  if (size == nullptr) {
    return E_POINTER;
  }
  size->QuadPart = 0;
  return S_OK;
}

STDMETHODIMP NormDialog::InitNew() { return S_OK; }

STDMETHODIMP NormDialog::Load(IPropertyBag *, IErrorLog *) { return S_OK; }

STDMETHODIMP NormDialog::Save(IPropertyBag *, BOOL, BOOL) { return S_OK; }

STDMETHODIMP NormDialog::EnumConnectionPoints(IEnumConnectionPoints **points) {
  return EnumerateOneConnectionPoint(&eventsPoint_, points);
}

STDMETHODIMP NormDialog::FindConnectionPoint(REFIID iid, IConnectionPoint **point) {
  if (point == nullptr) {
    return E_POINTER;
  }
  *point = nullptr;
  if (iid != eventsPoint_.EventInterface()) {
    return CONNECT_E_NOCONNECTION;
  }
  *point = ComPtr<IConnectionPoint>::Copy(&eventsPoint_).detach();
  return S_OK;
}
