#include "tests/faults/fault_points.h"
#include "tests/hosts/ocx_module.h"

#include <gtest/gtest.h>

namespace {
// A function the component starts to import needs its way of failing in failure_rules.cpp, or
// a place among those that cannot fail; until then no case would make it fail.
TEST(FaultPoints, EveryImportFailsByARuleOrCannotFail) {
  const OcxModule ocx;
  const FaultPoints &points = FaultPoints::Install(ocx.Handle());
  EXPECT_TRUE(points.Uncovered().empty()) << "imports without a rule: " << testing::PrintToString(points.Uncovered());
  EXPECT_GT(points.Count(), 100U);
}
} // namespace
