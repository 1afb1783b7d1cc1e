#include "control/result_array.h"

#include <new>

UniqueVariant OneBasedTextArray(const std::vector<std::wstring> &texts) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(texts.size()), 1};
  UniqueSafeArray array(SafeArrayCreate(VT_VARIANT, 1, &bound));
  if (!array)
    throw std::bad_alloc();
  {
    const SafeArrayDataLock<VARIANT> elements(array.get());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      elements[i].bstrVal = UniqueBstr(texts[i]).release();
      elements[i].vt = VT_BSTR;
    }
  }
  UniqueVariant result;
  result.get()->vt = VT_ARRAY | VT_VARIANT;
  result.get()->parray = array.release();
  return result;
}
