#include "control/result_array.h"

#include "control/bstr.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace {
// Owns a SAFEARRAY until it is handed to a variant.
class SafeArrayOwner {
public:
  explicit SafeArrayOwner(SAFEARRAY *array) : array_(array) {
    if (array_ == nullptr) {
      throw std::bad_alloc();
    }
  }
  SafeArrayOwner(const SafeArrayOwner &) = delete;
  SafeArrayOwner &operator=(const SafeArrayOwner &) = delete;
  ~SafeArrayOwner() {
    if (array_ != nullptr) {
      SafeArrayDestroy(array_);
    }
  }
  SAFEARRAY *get() const { return array_; }
  SAFEARRAY *release() { return std::exchange(array_, nullptr); }

private:
  SAFEARRAY *array_;
};
} // namespace

VARIANT OneBasedTextArray(const std::vector<std::wstring> &texts) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(texts.size()), 1};
  SafeArrayOwner array(SafeArrayCreate(VT_VARIANT, 1, &bound));
  VARIANT *elements = nullptr;
  if (FAILED(SafeArrayAccessData(array.get(), reinterpret_cast<void **>(&elements)))) {
    throw std::runtime_error("cannot fill the result array");
  }
  try {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      elements[i].vt = VT_BSTR;
      elements[i].bstrVal = NewBstr(texts[i]);
    }
  } catch (...) {
    SafeArrayUnaccessData(array.get());
    throw;
  }
  SafeArrayUnaccessData(array.get());
  VARIANT result;
  VariantInit(&result);
  result.vt = VT_ARRAY | VT_VARIANT;
  result.parray = array.release();
  return result;
}
