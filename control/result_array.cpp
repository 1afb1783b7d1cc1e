#include "control/result_array.h"

#include <new>

UniqueVariant OneBasedTextArray(const std::vector<std::wstring> &texts) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(texts.size()), 1};
  UniqueSafeArray array(SafeArrayCreate(VT_VARIANT, 1, &bound));
  if (!array)
    throw std::bad_alloc();
  {
    const SafeArrayDataLock<VARIANT> elements(array.get());
    for (std::size_t i = 0; i < texts.size(); ++i)
      elements[i] = TextVariant(texts[i]).release();
  }
  return ArrayVariant(std::move(array));
}
