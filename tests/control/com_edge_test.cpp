// The COM edge: what each kind of failure becomes, with its error information; the one-based
// result array; the connection point enumerator.
#include "control/com_error.h"
#include "control/connection_point.h"
#include "control/result_array.h"
#include "dialog/toolkit/image_list.h"
#include "helpers/runtime_error.h"
#include "win/automation.h"
#include "win/com_object.h"
#include "win/com_ptr.h"

#include <gtest/gtest.h>

#include <ocidl.h>

#include <functional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

struct EdgeCase {
  const char *what;
  std::function<void()> thrower;
  HRESULT expected;
  const wchar_t *description;
  bool informed = true; // false: no error information, as making it would need memory
};

TEST(GuardedCall, TurnsEveryKindOfFailureIntoItsHresultWithErrorInformation) {
  const EdgeCase cases[] = {
      {"carried HRESULT", [] { throw HResultError(E_ACCESSDENIED, "denied"); }, E_ACCESSDENIED, L"denied"},
      {"Basic run-time error", [] { throw RuntimeError::SubscriptOutOfRange(); }, static_cast<HRESULT>(0x800A0009),
       L"Subscript out of range"},
      {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, nullptr, false},
      {"a call that found no memory", [] { throw HResultError(E_OUTOFMEMORY, "CreateWindowExW"); }, E_OUTOFMEMORY,
       nullptr, false},
      {"system error", [] { throw std::system_error(ERROR_FILE_NOT_FOUND, std::system_category(), "open"); },
       HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), nullptr},
      {"other category", [] { throw std::system_error(std::make_error_code(std::errc::invalid_argument)); }, E_FAIL,
       nullptr},
      {"a position outside the dialog's image list",
       [] {
         const ImageList empty(16, 16, 0xC0C0C0);
         empty.ListImages(1);
       },
       DISP_E_BADINDEX, L"image index 1 is not in the image list"},
      {"a standard bounds error", [] { (void)std::vector<int>().at(0); }, DISP_E_BADINDEX, nullptr},
      {"standard exception", [] { throw std::logic_error("broken"); }, E_FAIL, L"broken"},
      {"anything else", [] { throw 42; }, E_UNEXPECTED, L"Unexpected failure"},
  };
  for (const EdgeCase &c : cases) {
    SCOPED_TRACE(c.what);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(GuardedCall([&]() -> HRESULT {
                c.thrower();
                return S_OK;
              }),
              c.expected);
    ComPtr<IErrorInfo> info;
    if (!c.informed) {
      EXPECT_EQ(GetErrorInfo(0, info.put()), S_FALSE);
      continue;
    }
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    UniqueBstr source;
    info->GetSource(source.put());
    EXPECT_EQ(source.view(), L"Vostrel");
    if (c.description != nullptr) {
      UniqueBstr description;
      info->GetDescription(description.put());
      EXPECT_EQ(description.view(), c.description);
    }
  }
  EXPECT_EQ(GuardedCall([] { return S_FALSE; }), S_FALSE) << "a success passes through";
}

TEST(OneBasedTextArray, HoldsTheTextsFromIndexOneAndMayBeEmpty) {
  for (const std::vector<std::wstring> &texts :
       {std::vector<std::wstring>{}, std::vector<std::wstring>{L"C:\\a.txt", std::wstring(L"b\0c", 3)}}) {
    SCOPED_TRACE(texts.size());
    UniqueVariant array = OneBasedTextArray(texts);
    ASSERT_EQ(array->vt, VT_ARRAY | VT_VARIANT);
    LONG lower = 0;
    LONG upper = 0;
    SafeArrayGetLBound(array->parray, 1, &lower);
    SafeArrayGetUBound(array->parray, 1, &upper);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, static_cast<LONG>(texts.size()));
    const SafeArrayDataLock<VARIANT> elements(array->parray);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(elements[i].vt, VT_BSTR);
      EXPECT_EQ(UniqueBstr::View(elements[i].bstrVal), texts[i]);
    }
  }
}

// A container that owns one empty connection point, as the control does.
class Container final : public ComObject<IConnectionPointContainer> {
public:
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints **points) noexcept override {
    return EnumerateOneConnectionPoint(&point_, points);
  }
  STDMETHODIMP FindConnectionPoint(REFIID, IConnectionPoint **point) noexcept override {
    ComPtr<IConnectionPoint>::Copy(&point_).copy_to(point);
    return S_OK;
  }

private:
  EmptyConnectionPoint point_{this, IID_IPropertyNotifySink};
};

TEST(ConnectionPointEnumerator, NextSkipResetAndCloneWalkTheOnePoint) {
  const ComPtr<IConnectionPointContainer> container = Make<Container>();
  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(container->EnumConnectionPoints(points.put()), S_OK);

  IConnectionPoint *got[2] = {};
  ULONG fetched = 9;
  EXPECT_EQ(points->Next(2, got, &fetched), S_FALSE) << "one point of two asked for";
  EXPECT_EQ(fetched, 1u);
  ComPtr<IConnectionPoint> first;
  first.attach(got[0]);
  IID events{};
  first->GetConnectionInterface(&events);
  EXPECT_EQ(events, IID_IPropertyNotifySink);
  EXPECT_EQ(points->Next(1, got, nullptr), S_FALSE) << "at the end";

  ComPtr<IEnumConnectionPoints> copy;
  ASSERT_EQ(points->Clone(copy.put()), S_OK);
  EXPECT_EQ(copy->Next(1, got, &fetched), S_FALSE) << "the clone starts where the original stands";
  ASSERT_EQ(points->Reset(), S_OK);
  EXPECT_EQ(points->Skip(1), S_OK);
  EXPECT_EQ(points->Skip(1), S_FALSE);
  ASSERT_EQ(points->Reset(), S_OK);
  EXPECT_EQ(points->Skip(2), S_FALSE);
  ASSERT_EQ(points->Reset(), S_OK);
  ASSERT_EQ(points->Next(1, got, nullptr), S_OK);
  ComPtr<IConnectionPoint> again;
  again.attach(got[0]);
  EXPECT_EQ(again.get(), first.get());
  EXPECT_EQ(points->Next(1, nullptr, nullptr), E_POINTER);
}

} // namespace
