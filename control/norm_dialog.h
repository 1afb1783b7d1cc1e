#pragma once

#include "control/connection_point.h"
#include "interface/vostrel_h.h"
#include "settings/dialog_settings.h"
#include "win/com_object.h"
#include "win/com_ptr.h"

#include <ocidl.h>
#include <olectl.h>

#include <memory>

template <> struct BaseInterfaces<_NormDialog> { using type = InterfaceList<IDispatch>; };
template <> struct BaseInterfaces<IProvideClassInfo2> { using type = InterfaceList<IProvideClassInfo>; };
template <> struct BaseInterfaces<IOleInPlaceObject> { using type = InterfaceList<IOleWindow>; };
template <> struct BaseInterfaces<IViewObject2> { using type = InterfaceList<IViewObject>; };
template <> struct BaseInterfaces<IPersistStreamInit> { using type = InterfaceList<IPersist>; };

// The NormDialog control. It holds no settings of its own: every property reads or writes the
// thread's DialogSettings store, which every instance on the thread shares. Beside its automation interface it has what
// containers need to site, activate and draw a control that is invisible at run time.
class NormDialog final
    : public ComObject<_NormDialog, ISupportErrorInfo, IProvideClassInfo2, IOleObject, IOleControl, IOleInPlaceObject,
                       IViewObject2, IPersistStreamInit, IPersistPropertyBag, IConnectionPointContainer> {
public:
  // Creates an instance and runs its start-up; the caller owns the returned reference.
  static ComPtr<_NormDialog> Create();

  // _NormDialog, from the member list
#define NORMDIALOG_METHOD(name, dispid) STDMETHODIMP name() noexcept override;
// NOLINTNEXTLINE(bugprone-macro-parentheses): a type in a declaration takes no parentheses
#define NORMDIALOG_READ_ONLY(name, dispid, type) STDMETHODIMP get_##name(type *value) noexcept override;
#define NORMDIALOG_READ_WRITE(name, dispid, type)                                                                      \
  NORMDIALOG_READ_ONLY(name, dispid, type)                                                                             \
  STDMETHODIMP put_##name(type value) noexcept override;
#include "interface/members.h"

  // IDispatch, through the type library
  STDMETHODIMP GetTypeInfoCount(UINT *count) noexcept override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) noexcept override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) noexcept override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                      EXCEPINFO *exception, UINT *argumentError) noexcept override;

  // ISupportErrorInfo
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) noexcept override;

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo **info) noexcept override;
  STDMETHODIMP GetGUID(DWORD kind, GUID *guid) noexcept override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite *site) noexcept override;
  STDMETHODIMP GetClientSite(IOleClientSite **site) noexcept override;
  STDMETHODIMP SetHostNames(LPCOLESTR application, LPCOLESTR document) noexcept override;
  STDMETHODIMP Close(DWORD saveOption) noexcept override;
  STDMETHODIMP SetMoniker(DWORD which, IMoniker *moniker) noexcept override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker **moniker) noexcept override;
  STDMETHODIMP InitFromData(IDataObject *data, BOOL creation, DWORD reserved) noexcept override;
  STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject **data) noexcept override;
  STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite *site, LONG index, HWND parent,
                      LPCRECT position) noexcept override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB **verbs) noexcept override;
  STDMETHODIMP Update() noexcept override;
  STDMETHODIMP IsUpToDate() noexcept override;
  STDMETHODIMP GetUserClassID(CLSID *clsid) noexcept override;
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR *userType) noexcept override;
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL *size) noexcept override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL *size) noexcept override;
  STDMETHODIMP Advise(IAdviseSink *sink, DWORD *cookie) noexcept override;
  STDMETHODIMP Unadvise(DWORD cookie) noexcept override;
  STDMETHODIMP EnumAdvise(IEnumSTATDATA **advises) noexcept override;
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD *status) noexcept override;
  STDMETHODIMP SetColorScheme(LOGPALETTE *palette) noexcept override;

  // IOleControl
  STDMETHODIMP GetControlInfo(CONTROLINFO *info) noexcept override;
  STDMETHODIMP OnMnemonic(MSG *message) noexcept override;
  STDMETHODIMP OnAmbientPropertyChange(DISPID id) noexcept override;
  STDMETHODIMP FreezeEvents(BOOL freeze) noexcept override;

  // IOleWindow, IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND *window) noexcept override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enter) noexcept override;
  STDMETHODIMP InPlaceDeactivate() noexcept override;
  STDMETHODIMP UIDeactivate() noexcept override;
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) noexcept override;
  STDMETHODIMP ReactivateAndUndo() noexcept override;

  // IViewObject2
  STDMETHODIMP Draw(DWORD aspect, LONG index, void *aspectInfo, DVTARGETDEVICE *device, HDC targetInfo, HDC dc,
                    LPCRECTL bounds, LPCRECTL windowBounds, BOOL(STDMETHODCALLTYPE *keepDrawing)(ULONG_PTR),
                    ULONG_PTR keepDrawingArgument) noexcept override;
  STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void *aspectInfo, DVTARGETDEVICE *device, HDC targetInfo,
                           LOGPALETTE **colors) noexcept override;
  STDMETHODIMP Freeze(DWORD aspect, LONG index, void *aspectInfo, DWORD *freezeCookie) noexcept override;
  STDMETHODIMP Unfreeze(DWORD freezeCookie) noexcept override;
  STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink *sink) noexcept override;
  STDMETHODIMP GetAdvise(DWORD *aspects, DWORD *flags, IAdviseSink **sink) noexcept override;
  STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE *device, SIZEL *size) noexcept override;

  // IPersist, IPersistStreamInit, IPersistPropertyBag: nothing is saved with the host's form.
  STDMETHODIMP GetClassID(CLSID *clsid) noexcept override;
  STDMETHODIMP IsDirty() noexcept override;
  STDMETHODIMP Load(IStream *stream) noexcept override;
  STDMETHODIMP Save(IStream *stream, BOOL clearDirty) noexcept override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER *size) noexcept override;
  STDMETHODIMP InitNew() noexcept override;
  STDMETHODIMP Load(IPropertyBag *bag, IErrorLog *log) noexcept override;
  STDMETHODIMP Save(IPropertyBag *bag, BOOL clearDirty, BOOL saveAll) noexcept override;

  // IConnectionPointContainer, for the event interface, which has no members.
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints **points) noexcept override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint **point) noexcept override;

private:
  template <class T, class... Arguments> friend ComPtr<T> Make(Arguments &&...);
  NormDialog();
  ~NormDialog() noexcept override;

  void UserControl_Initialize();
  void LoadTypeInfo();
  // The primary verb: in-place activation in the given site, else in the client site.
  HRESULT InPlaceActivate(IOleClientSite *site) noexcept;

  std::shared_ptr<DialogSettings> settings_; // the thread's store
  ComPtr<ITypeInfo> typeInfo_;
  ComPtr<ITypeInfo> classInfo_;
  ComPtr<IOleClientSite> clientSite_;
  ComPtr<IOleAdviseHolder> adviseHolder_;
  ComPtr<IAdviseSink> viewSink_;
  EmptyConnectionPoint eventsPoint_{static_cast<IConnectionPointContainer *>(this), DIID___NormDialog};
  DWORD viewAspects_ = 0;
  DWORD viewAdviseFlags_ = 0;
  SIZEL extent_{};
  ComPtr<IOleInPlaceSite> inPlaceSite_; // the site the control is in-place active in, if any
};
