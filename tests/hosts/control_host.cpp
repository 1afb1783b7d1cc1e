#include "tests/hosts/control_host.h"

#include <stdexcept>
#include <string>

namespace {
std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

[[noreturn]] void Fail(std::wstring_view name, const std::string &what) {
  throw std::runtime_error(Narrow(name) + ": " + what);
}

// The error information the failing member left on the thread.
void ReadErrorInfo(IUnknown *control, Reading &reading) {
  reading.errorCode = reading.result;
  ComPtr<ISupportErrorInfo> support;
  control->QueryInterface(IID_ISupportErrorInfo, support.put_void());
  if (!support || support->InterfaceSupportsErrorInfo(IID__NormDialog) != S_OK) {
    return;
  }
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) == S_OK && info) {
    UniqueBstr description;
    info->GetDescription(description.put());
    reading.description = std::wstring(description.view());
  }
}

class EarlyBoundHost final : public ControlHost {
public:
  explicit EarlyBoundHost(ComPtr<_NormDialog> control) : control_(std::move(control)) {}

  HRESULT Put(std::wstring_view name, const UniqueVariant &value) override {
    _NormDialog *c = control_.get();
    if (name == L"InitDir") {
      return c->put_InitDir(TextArgument(name, value));
    }
    if (name == L"DialogCaption") {
      return c->put_DialogCaption(TextArgument(name, value));
    }
    if (name == L"Filter") {
      return c->put_Filter(TextArgument(name, value));
    }
    if (name == L"DirectoriesOnly") {
      return c->put_DirectoriesOnly(Typed(name, value, VT_BOOL).boolVal);
    }
    if (name == L"FilterIndex") {
      return c->put_FilterIndex(Typed(name, value, VT_I4).lVal);
    }
    if (name == L"DialogX") {
      return c->put_DialogX(Typed(name, value, VT_I4).lVal);
    }
    if (name == L"DialogY") {
      return c->put_DialogY(Typed(name, value, VT_I4).lVal);
    }
    Fail(name, "no such settable property");
  }

  Reading Get(std::wstring_view name) override {
    Reading reading;
    _NormDialog *c = control_.get();
    VARIANT *out = reading.value.put();
    if (name == L"InitDir" || name == L"DialogCaption" || name == L"Filter") {
      BSTR text = nullptr;
      reading.result = name == L"InitDir"         ? c->get_InitDir(&text)
                       : name == L"DialogCaption" ? c->get_DialogCaption(&text)
                                                  : c->get_Filter(&text);
      out->vt = VT_BSTR;
      out->bstrVal = text;
    } else if (name == L"FileCount" || name == L"FilterIndex" || name == L"DialogX" || name == L"DialogY") {
      LONG number = 0;
      reading.result = name == L"FileCount"     ? c->get_FileCount(&number)
                       : name == L"FilterIndex" ? c->get_FilterIndex(&number)
                       : name == L"DialogX"     ? c->get_DialogX(&number)
                                                : c->get_DialogY(&number);
      out->vt = VT_I4;
      out->lVal = number;
    } else if (name == L"DirectoriesOnly" || name == L"Cancelled") {
      VARIANT_BOOL truth = VARIANT_FALSE;
      reading.result = name == L"DirectoriesOnly" ? c->get_DirectoriesOnly(&truth) : c->get_Cancelled(&truth);
      out->vt = VT_BOOL;
      out->boolVal = truth;
    } else if (name == L"FileNameArray") {
      reading.result = c->get_FileNameArray(out);
    } else {
      Fail(name, "no such property");
    }
    if (FAILED(reading.result)) {
      ReadErrorInfo(control_.get(), reading);
    }
    return reading;
  }

private:
  static const VARIANT &Typed(std::wstring_view name, const UniqueVariant &value, VARTYPE type) {
    if (value->vt != type) {
      Fail(name, "value of the wrong type for an early-bound call");
    }
    return *value;
  }
  static BSTR TextArgument(std::wstring_view name, const UniqueVariant &value) {
    return Typed(name, value, VT_BSTR).bstrVal;
  }

  ComPtr<_NormDialog> control_;
};

class LateBoundHost final : public ControlHost {
public:
  explicit LateBoundHost(ComPtr<_NormDialog> control) : dispatch_(control.try_as<IDispatch>()) {
    if (!dispatch_) {
      throw std::runtime_error("the control has no IDispatch");
    }
  }

  HRESULT Put(std::wstring_view name, const UniqueVariant &value) override {
    VARIANT argument = *value; // shallow: Invoke does not take ownership
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &named, 1, 1};
    EXCEPINFO exception{};
    const HRESULT result = dispatch_->Invoke(Id(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters,
                                             nullptr, &exception, nullptr);
    ClearException(exception);
    return result;
  }

  Reading Get(std::wstring_view name) override {
    Reading reading;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXCEPINFO exception{};
    // Script hosts read a property with both flags; the control must answer either way.
    reading.result = dispatch_->Invoke(Id(name), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET | DISPATCH_METHOD,
                                       &none, reading.value.put(), &exception, nullptr);
    if (reading.result == DISP_E_EXCEPTION) {
      if (exception.pfnDeferredFillIn != nullptr) {
        exception.pfnDeferredFillIn(&exception);
      }
      reading.errorCode = exception.scode;
      if (exception.bstrDescription != nullptr) {
        reading.description.assign(exception.bstrDescription, SysStringLen(exception.bstrDescription));
      }
    } else {
      reading.errorCode = reading.result;
    }
    ClearException(exception);
    return reading;
  }

private:
  DISPID Id(std::wstring_view name) {
    std::wstring text(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT result = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) {
      Fail(name, "GetIDsOfNames failed with " + HresultText(result));
    }
    return id;
  }
  static void ClearException(EXCEPINFO &exception) {
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    exception = {};
  }

  ComPtr<IDispatch> dispatch_;
};

const VARIANT &Checked(std::wstring_view name, const Reading &reading, VARTYPE type) {
  if (FAILED(reading.result)) {
    Fail(name, "reading failed with " + HresultText(reading.result));
  }
  if (reading.value->vt != type) {
    Fail(name, "reading gave variant type " + std::to_string(reading.value->vt));
  }
  return *reading.value;
}
} // namespace

std::ostream &operator<<(std::ostream &out, Binding binding) {
  return out << (binding == Binding::Early ? "EarlyBound" : "LateBound");
}

std::unique_ptr<ControlHost> ControlHost::Make(Binding binding, ComPtr<_NormDialog> control) {
  if (binding == Binding::Early) {
    return std::make_unique<EarlyBoundHost>(std::move(control));
  }
  return std::make_unique<LateBoundHost>(std::move(control));
}

std::wstring ControlHost::GetText(std::wstring_view name) {
  const Reading reading = Get(name);
  const BSTR text = Checked(name, reading, VT_BSTR).bstrVal;
  return text == nullptr ? std::wstring() : std::wstring(text, SysStringLen(text));
}

LONG ControlHost::GetLong(std::wstring_view name) {
  const Reading reading = Get(name);
  return Checked(name, reading, VT_I4).lVal;
}

VARIANT_BOOL ControlHost::GetBool(std::wstring_view name) {
  const Reading reading = Get(name);
  return Checked(name, reading, VT_BOOL).boolVal;
}
