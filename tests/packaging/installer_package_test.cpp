// The installer packages under Wine's own msiexec: each installs what regsvr32 registers and
// gives the control to script hosts and to the C++ sample, both live side by side and share
// their common keys, a newer package replaces an older one, and removal leaves the machine as it
// was.
#include "tests/packaging/package_support.h"

#include "tests/registration/clean_registration_scope.h"
#include "tests/registration/com_checks.h"
#include "tests/registration/component_files.h"
#include "tests/registration/registration_expectations.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

// Gives each test a machine with neither package installed and no copy registered by regsvr32
// (what another test registered comes back at the end), and records it.
class InstallerPackageTest : public testing::Test {
protected:
  void SetUp() override {
    for (Arch arch : {Arch::X86, Arch::X64}) {
      ASSERT_TRUE(FileExists(PackageFile(arch))) << "no package at " << testing::PrintToString(PackageFile(arch));
      ASSERT_TRUE(FileExists(OlderPackageFile(arch))) << testing::PrintToString(OlderPackageFile(arch));
    }
    RemoveInstalledProducts();
    scope_.emplace(Regsvr32Scope::Machine, false);
    classes_ = MachineClasses();
    programs_ = UninstallEntries();
    files_ = ProgramFilesEntries();
  }

  void TearDown() override { RemoveInstalledProducts(); }

  // The machine is as SetUp found it.
  void ExpectNothingLeft() {
    EXPECT_TRUE(InstalledProducts(Arch::X86).empty());
    EXPECT_TRUE(InstalledProducts(Arch::X64).empty());
    EXPECT_EQ(DifferencesBetween(classes_, MachineClasses()), L"");
    EXPECT_EQ(DifferencesBetween(programs_, UninstallEntries()), L"");
    EXPECT_EQ(DifferencesBetween(files_, ProgramFilesEntries()), L"");
  }

  std::optional<CleanRegistrationScope> scope_;
  RegistryItems classes_;
  RegistryItems programs_;
  std::set<std::wstring> files_;
};

class EachPackageTest : public InstallerPackageTest, public testing::WithParamInterface<Arch> {};

std::string ArchTestName(const testing::TestParamInfo<Arch> &info) { return Is64(info.param) ? "x64" : "x86"; }

TEST_P(EachPackageTest, WritesTheKeysOfRegsvr32GivesTheControlToHostsAndRemovesEverything) {
  const Arch arch = GetParam();
  ASSERT_EQ(scope_->Run(Is64(arch), Regsvr32Action::Register, BuiltComponentFile(arch)), 0);
  const RegistryItems registered = MachineClasses(BuiltComponentFile(arch));
  ASSERT_EQ(scope_->Run(Is64(arch), Regsvr32Action::Unregister, BuiltComponentFile(arch)), 0);

  ASSERT_EQ(Msiexec(L"/i \"" + PackageFile(arch) + L"\""), 0u);

  EXPECT_TRUE(FileExists(InstalledComponentFile(arch)));
  EXPECT_EQ(DifferencesBetween(registered, MachineClasses(InstalledComponentFile(arch))), L"");
  const std::vector<std::wstring> products = InstalledProducts(arch);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(InstalledVersion(products[0]), PackageVersion());
  EXPECT_EQ(ScriptHostProblem(arch), L"");
  EXPECT_EQ(CancelledSampleProblem(arch), L"");

  ASSERT_EQ(Msiexec(L"/x \"" + PackageFile(arch) + L"\""), 0u);
  ExpectNothingLeft();
}

TEST_P(EachPackageTest, ANewerPackageReplacesTheOlderAndAnOlderOneIsRefused) {
  const Arch arch = GetParam();
  ASSERT_EQ(Msiexec(L"/i \"" + OlderPackageFile(arch) + L"\""), 0u);
  ASSERT_EQ(InstalledProducts(arch).size(), 1u);
  EXPECT_EQ(InstalledVersion(InstalledProducts(arch)[0]), OlderPackageVersion());

  ASSERT_EQ(Msiexec(L"/i \"" + PackageFile(arch) + L"\""), 0u);

  const std::vector<std::wstring> products = InstalledProducts(arch);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(InstalledVersion(products[0]), PackageVersion());
  EXPECT_EQ(MissingRegistration(HKEY_LOCAL_MACHINE, Is64(arch), InstalledComponentFile(arch)), L"");
  EXPECT_EQ(MissingSharedKeys(HKEY_LOCAL_MACHINE), L"");
  EXPECT_EQ(ScriptHostProblem(arch), L"");

  EXPECT_NE(Msiexec(L"/i \"" + OlderPackageFile(arch) + L"\""), 0u) << "the older package went on over the newer";
  EXPECT_EQ(InstalledProducts(arch), products);

  ASSERT_EQ(Msiexec(L"/x \"" + PackageFile(arch) + L"\""), 0u);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Packages, EachPackageTest, testing::Values(Arch::X86, Arch::X64), ArchTestName);

// Both packages installed; the parameter is the one removed first.
class BothPackagesTest : public InstallerPackageTest, public testing::WithParamInterface<Arch> {};

TEST_P(BothPackagesTest, RemovingOneLeavesTheOtherWholeAndRemovingBothLeavesNothing) {
  const Arch removed = GetParam();
  const Arch kept = Is64(removed) ? Arch::X86 : Arch::X64;
  ASSERT_EQ(Msiexec(L"/i \"" + PackageFile(Arch::X86) + L"\""), 0u);
  ASSERT_EQ(Msiexec(L"/i \"" + PackageFile(Arch::X64) + L"\""), 0u);
  EXPECT_EQ(InstalledProducts(Arch::X86).size(), 1u);
  EXPECT_EQ(InstalledProducts(Arch::X64).size(), 1u);
  EXPECT_EQ(MissingRegistration(HKEY_LOCAL_MACHINE, false, InstalledComponentFile(Arch::X86)), L"");
  EXPECT_EQ(MissingRegistration(HKEY_LOCAL_MACHINE, true, InstalledComponentFile(Arch::X64)), L"");

  ASSERT_EQ(Msiexec(L"/x \"" + PackageFile(removed) + L"\""), 0u);

  EXPECT_FALSE(FileExists(InstalledComponentFile(removed)));
  EXPECT_EQ(LeftoverRegistration(HKEY_LOCAL_MACHINE, Is64(removed)), L"");
  EXPECT_EQ(MissingRegistration(HKEY_LOCAL_MACHINE, Is64(kept), InstalledComponentFile(kept)), L"");
  EXPECT_EQ(MissingSharedKeys(HKEY_LOCAL_MACHINE), L"");
  EXPECT_EQ(ScriptHostProblem(kept), L"");

  ASSERT_EQ(Msiexec(L"/x \"" + PackageFile(kept) + L"\""), 0u);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(RemovingFirst, BothPackagesTest, testing::Values(Arch::X86, Arch::X64), ArchTestName);

} // namespace
