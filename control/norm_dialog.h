#pragma once

#include "control/com_object.h"
#include "win/com_ptr.h"
#include "control/connection_point.h"
#include "registration/vostrel_h.h"

#include <ocidl.h>
#include <olectl.h>

template <> struct BaseInterfaces<_NormDialog> { using type = InterfaceList<IDispatch>; };
template <> struct BaseInterfaces<IProvideClassInfo2> { using type = InterfaceList<IProvideClassInfo>; };
template <> struct BaseInterfaces<IOleInPlaceObject> { using type = InterfaceList<IOleWindow>; };
template <> struct BaseInterfaces<IViewObject2> { using type = InterfaceList<IViewObject>; };
template <> struct BaseInterfaces<IPersistStreamInit> { using type = InterfaceList<IPersist>; };

// The NormDialog control. It holds no settings of its own: every property reads or writes the
// thread's DialogSettings store. Beside its automation interface it has what containers need to
// site, activate and draw a control that is invisible at run time.
class NormDialog final
    : public ComObject<_NormDialog, ISupportErrorInfo, IProvideClassInfo2, IOleObject, IOleControl, IOleInPlaceObject,
                       IViewObject2, IPersistStreamInit, IPersistPropertyBag, IConnectionPointContainer> {
public:
  // Creates an instance and runs its start-up; the caller owns the returned reference.
  static ComPtr<_NormDialog> Create();

  // _NormDialog
  STDMETHODIMP ShowOpen() override;
  STDMETHODIMP get_InitDir(BSTR *value) override;
  STDMETHODIMP put_InitDir(BSTR value) override;
  STDMETHODIMP get_FileCount(LONG *value) override;
  STDMETHODIMP get_FileNameArray(VARIANT *value) override;
  STDMETHODIMP get_DialogCaption(BSTR *value) override;
  STDMETHODIMP put_DialogCaption(BSTR value) override;
  STDMETHODIMP get_DirectoriesOnly(VARIANT_BOOL *value) override;
  STDMETHODIMP put_DirectoriesOnly(VARIANT_BOOL value) override;
  STDMETHODIMP get_Filter(BSTR *value) override;
  STDMETHODIMP put_Filter(BSTR value) override;
  STDMETHODIMP get_FilterIndex(LONG *value) override;
  STDMETHODIMP put_FilterIndex(LONG value) override;
  STDMETHODIMP get_Cancelled(VARIANT_BOOL *value) override;
  STDMETHODIMP get_DialogX(LONG *value) override;
  STDMETHODIMP put_DialogX(LONG value) override;
  STDMETHODIMP get_DialogY(LONG *value) override;
  STDMETHODIMP put_DialogY(LONG value) override;

  // IDispatch, through the type library
  STDMETHODIMP GetTypeInfoCount(UINT *count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale, DISPID *ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                      EXCEPINFO *exception, UINT *argumentError) override;

  // ISupportErrorInfo
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo **info) override;
  STDMETHODIMP GetGUID(DWORD kind, GUID *guid) override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite *site) override;
  STDMETHODIMP GetClientSite(IOleClientSite **site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR application, LPCOLESTR document) override;
  STDMETHODIMP Close(DWORD saveOption) override;
  STDMETHODIMP SetMoniker(DWORD which, IMoniker *moniker) override;
  STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker **moniker) override;
  STDMETHODIMP InitFromData(IDataObject *data, BOOL creation, DWORD reserved) override;
  STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject **data) override;
  STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite *site, LONG index, HWND parent,
                      LPCRECT position) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB **verbs) override;
  STDMETHODIMP Update() override;
  STDMETHODIMP IsUpToDate() override;
  STDMETHODIMP GetUserClassID(CLSID *clsid) override;
  STDMETHODIMP GetUserType(DWORD form, LPOLESTR *userType) override;
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL *size) override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL *size) override;
  STDMETHODIMP Advise(IAdviseSink *sink, DWORD *cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumAdvise(IEnumSTATDATA **advises) override;
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD *status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE *palette) override;

  // IOleControl
  STDMETHODIMP GetControlInfo(CONTROLINFO *info) override;
  STDMETHODIMP OnMnemonic(MSG *message) override;
  STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
  STDMETHODIMP FreezeEvents(BOOL freeze) override;

  // IOleWindow, IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND *window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override;
  STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
  STDMETHODIMP ReactivateAndUndo() override;

  // IViewObject2
  STDMETHODIMP Draw(DWORD aspect, LONG index, void *aspectInfo, DVTARGETDEVICE *device, HDC targetInfo, HDC dc,
                    LPCRECTL bounds, LPCRECTL windowBounds, BOOL(STDMETHODCALLTYPE *keepDrawing)(ULONG_PTR),
                    ULONG_PTR keepDrawingArgument) override;
  STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void *aspectInfo, DVTARGETDEVICE *device, HDC targetInfo,
                           LOGPALETTE **colors) override;
  STDMETHODIMP Freeze(DWORD aspect, LONG index, void *aspectInfo, DWORD *freezeCookie) override;
  STDMETHODIMP Unfreeze(DWORD freezeCookie) override;
  STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink *sink) override;
  STDMETHODIMP GetAdvise(DWORD *aspects, DWORD *flags, IAdviseSink **sink) override;
  STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE *device, SIZEL *size) override;

  // IPersist, IPersistStreamInit, IPersistPropertyBag: nothing is saved with the host's form.
  STDMETHODIMP GetClassID(CLSID *clsid) override;
  STDMETHODIMP IsDirty() override;
  STDMETHODIMP Load(IStream *stream) override;
  STDMETHODIMP Save(IStream *stream, BOOL clearDirty) override;
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER *size) override;
  STDMETHODIMP InitNew() override;
  STDMETHODIMP Load(IPropertyBag *bag, IErrorLog *log) override;
  STDMETHODIMP Save(IPropertyBag *bag, BOOL clearDirty, BOOL saveAll) override;

  // IConnectionPointContainer, for the event interface, which has no members.
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints **points) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint **point) override;

private:
  NormDialog();
  ~NormDialog() override;

  void UserControl_Initialize();
  HRESULT LoadTypeInfo();

  ComPtr<ITypeInfo> typeInfo_;
  ComPtr<ITypeInfo> classInfo_;
  ComPtr<IOleClientSite> clientSite_;
  ComPtr<IOleAdviseHolder> adviseHolder_;
  ComPtr<IAdviseSink> viewSink_;
  EmptyConnectionPoint eventsPoint_{static_cast<IConnectionPointContainer *>(this), DIID___NormDialog};
  DWORD viewAspects_ = 0;
  DWORD viewAdviseFlags_ = 0;
  SIZEL extent_{};
  bool inPlaceActive_ = false;
};
