// The picture that the control shows in a host's designer, drawn through OleDraw.
#include "tests/hosts/design_face_check.h"
#include "tests/hosts/ocx_module.h"

#include <gtest/gtest.h>

#include <ole2.h>

namespace {
TEST(DesignFaceTest, OleDrawPaintsTheDesignTimeFaceAtItsDesignedSize) {
  const ComApartment apartment;
  const OcxModule ocx;
  ComPtr<_NormDialog> control = ocx.CreateControl();
  ExpectDesignFace(control.get());

  // 480 x 480 twips is 847 x 847 HIMETRIC, rounded.
  auto object = control.try_as<IOleObject>();
  ASSERT_TRUE(object);
  SIZEL extent{};
  ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_NEAR(extent.cx, 847, 1);
  EXPECT_NEAR(extent.cy, 847, 1);
}
} // namespace
