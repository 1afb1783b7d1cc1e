// The installer packages under Wine's own msiexec: the x64 package alone gives the control to
// hosts of both bitnesses, the x86 package to 32-bit hosts, the x64 package takes over from the
// x86 one and the x86 one is refused beside it, a newer package replaces an older one and an older
// one is refused, a folder given at install time is kept by upgrades and emptied by removal, one
// folder for both files is refused, the WiX fragment installs through a vendor's package and
// counts with the project's (the newer files kept whatever the versions and the order), the
// licence and the notices go beside the files, and removal leaves the machine as it was. And the bundle's files
// used with nothing registered.
#include "tests/packaging/package_support.h"

#include "tests/registration/clean_registration_scope.h"
#include "tests/registration/component_files.h"
#include "tests/registration/registration_expectations.h"
#include "tests/registration/registry_snapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

std::wstring Quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

// The licence and the notices beside the installed file of the bitness.
std::wstring NoticesProblem(Arch arch) {
  const std::wstring file = InstalledComponentFile(arch);
  const std::wstring folder = file.substr(0, file.rfind(L'\\') + 1);
  std::wstring problem;
  for (const wchar_t *notice : {L"LICENSE", L"THIRD-PARTY-NOTICES"}) {
    if (!FileExists(folder + notice))
      problem += std::wstring(L"no ") + notice + L" in " + folder + L"; ";
  }
  return problem;
}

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
    for (const wchar_t *remembered : {L"Software\\NormDialog", L"Software\\Wow6432Node\\NormDialog"}) {
      EXPECT_TRUE(RegistrySnapshot(HKEY_LOCAL_MACHINE, remembered).items().empty()) << "left: " << remembered;
    }
  }

  std::optional<CleanRegistrationScope> scope_;
  RegistryItems classes_;
  RegistryItems programs_;
  std::set<std::wstring> files_;
};

TEST_F(InstallerPackageTest, TheX64PackageAloneServesHostsOfBothBitnessesAndRemovesEverything) {
  ASSERT_EQ(Msiexec(L"/i " + Quoted(PackageFile(Arch::X64))), 0u);

  const std::vector<std::wstring> products = InstalledProducts(Arch::X64);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(InstalledVersion(products[0]), PackageVersion());
  for (Arch host : {Arch::X86, Arch::X64}) {
    EXPECT_TRUE(FileExists(InstalledComponentFile(host))) << testing::PrintToString(InstalledComponentFile(host));
    EXPECT_EQ(NoticesProblem(host), L"");
    EXPECT_EQ(ScriptHostProblem(host), L"");
    EXPECT_EQ(CancelledSampleProblem(host), L"");
  }
  EXPECT_EQ(CancelledSampleProblem(ScriptSampleCommand(Arch::X64, L"show_open.vbs")), L"");
  EXPECT_EQ(CancelledSampleProblem(ScriptSampleCommand(Arch::X86, L"show_open.js")), L"");
  // The same version made again elsewhere is the same product and the same package.
  EXPECT_EQ(Msiexec(L"/i " + Quoted(RemadePackageFile(Arch::X64))), 0u);
  EXPECT_EQ(InstalledProducts(Arch::X64), products);

  ASSERT_EQ(Msiexec(L"/x " + Quoted(PackageFile(Arch::X64))), 0u);
  ExpectNothingLeft();
}

TEST_F(InstallerPackageTest, TheX86PackageServes32BitHostsAloneAndRemovesEverything) {
  ASSERT_EQ(Msiexec(L"/i " + Quoted(PackageFile(Arch::X86))), 0u);

  ASSERT_EQ(InstalledProducts(Arch::X86).size(), 1u);
  EXPECT_TRUE(FileExists(InstalledComponentFile(Arch::X86)));
  EXPECT_EQ(NoticesProblem(Arch::X86), L"");
  EXPECT_FALSE(FileExists(InstalledComponentFile(Arch::X64)));
  EXPECT_EQ(LeftoverRegistration(HKEY_LOCAL_MACHINE, true), L"") << "the x86 package registered a 64-bit class";
  EXPECT_EQ(ScriptHostProblem(Arch::X86), L"");
  EXPECT_EQ(CancelledSampleProblem(Arch::X86), L"");

  ASSERT_EQ(Msiexec(L"/x " + Quoted(PackageFile(Arch::X86))), 0u);
  ExpectNothingLeft();
}

class EachPackageTest : public InstallerPackageTest, public testing::WithParamInterface<Arch> {};

std::string ArchTestName(const testing::TestParamInfo<Arch> &info) { return Is64(info.param) ? "x64" : "x86"; }

TEST_P(EachPackageTest, ANewerPackageReplacesTheOlderAndAnOlderOneIsRefused) {
  const Arch arch = GetParam();
  ASSERT_EQ(Msiexec(L"/i " + Quoted(OlderPackageFile(arch))), 0u);
  ASSERT_EQ(InstalledProducts(arch).size(), 1u);
  EXPECT_EQ(InstalledVersion(InstalledProducts(arch)[0]), OlderPackageVersion());

  ASSERT_EQ(Msiexec(L"/i " + Quoted(PackageFile(arch))), 0u);

  const std::vector<std::wstring> products = InstalledProducts(arch);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(InstalledVersion(products[0]), PackageVersion());
  EXPECT_EQ(ScriptHostProblem(arch), L"");

  // ERROR_INSTALL_FAILURE, as the refusal of a launch condition gives it.
  EXPECT_EQ(Msiexec(L"/i " + Quoted(OlderPackageFile(arch))), 1603u) << "the older package went on over the newer";
  EXPECT_EQ(InstalledProducts(arch), products);

  ASSERT_EQ(Msiexec(L"/x " + Quoted(PackageFile(arch))), 0u);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Packages, EachPackageTest, testing::Values(Arch::X86, Arch::X64), ArchTestName);

// One step of the table below and what the machine is after it.
enum class Do { Install, InstallOlder, Remove, BreakAndRepair };
struct Step {
  Do what;
  Arch package;
  DWORD exitCode;
  bool x86Installed; // the product the programs list shows afterwards
  bool x64Installed;
  bool host32Works; // a 32-bit and a 64-bit script host create and use the control
  bool host64Works;
};

std::wstring StepName(const Step &step) {
  static const wchar_t *const kNames[] = {L"install ", L"install the older ", L"remove ", L"break and repair "};
  return kNames[static_cast<int>(step.what)] + std::wstring(ArchName(step.package));
}

// Every order of installing the two packages and removing them, one machine for the whole table:
// the x64 package takes over from the x86 one (removes it, since it serves 32-bit hosts too), the
// x86 package is refused where the x64 one is, and so no product ever shows as installed while a
// host it serves cannot create the control. The orders, by their rows: x86, x64, remove x86, remove x64 (1, 3-5);
// x64, x86, remove x64, remove x86 (6, 7, 9, 10); x86, x64, remove x64, remove x86 (11, 13-15);
// x64, x86, remove x86, remove x64 leaves after its refused second step the machine of row 3, so
// rows 4 and 5 are its ends. The documented repair brings back what a broken machine lost.
TEST_F(InstallerPackageTest, EveryOrderOfInstallAndRemovalKeepsEveryInstalledProductsHostsWorking) {
  // Removing a package that is not installed changes nothing; Windows ends it with
  // ERROR_UNKNOWN_PRODUCT (1605), Wine's msiexec runs the package's removal on nothing (0, or 1603
  // where its launch condition refuses), so the rows check the machine and not the code.
  constexpr DWORD kRefused = 1603, kNotInstalled = ~DWORD{0};
  const Arch x86 = Arch::X86, x64 = Arch::X64;
  const Step kSteps[] = {
      // what, package, exit code, x86 installed, x64 installed, 32-bit host, 64-bit host
      {Do::Install, x86, 0, true, false, true, false},              // 1
      {Do::BreakAndRepair, x86, 0, true, false, true, false},       // 2
      {Do::Install, x64, 0, false, true, true, true},               // 3: takes over
      {Do::Remove, x86, kNotInstalled, false, true, true, true},    // 4
      {Do::Remove, x64, 0, false, false, false, false},             // 5
      {Do::Install, x64, 0, false, true, true, true},               // 6
      {Do::Install, x86, kRefused, false, true, true, true},        // 7
      {Do::BreakAndRepair, x64, 0, false, true, true, true},        // 8
      {Do::Remove, x64, 0, false, false, false, false},             // 9
      {Do::Remove, x86, kNotInstalled, false, false, false, false}, // 10
      {Do::Install, x86, 0, true, false, true, false},              // 11
      {Do::InstallOlder, x64, kRefused, true, false, true, false},  // 12: the x86 one is newer
      {Do::Install, x64, 0, false, true, true, true},               // 13
      {Do::Remove, x64, 0, false, false, false, false},             // 14
      {Do::Remove, x86, kNotInstalled, false, false, false, false}, // 15
  };
  int row = 0;
  for (const Step &step : kSteps) {
    ++row;
    SCOPED_TRACE(testing::Message() << "row " << row << ": " << testing::PrintToString(StepName(step)));
    const std::wstring package = Quoted(PackageFile(step.package));
    switch (step.what) {
    case Do::Install:
      EXPECT_EQ(Msiexec(L"/i " + package), step.exitCode);
      break;
    case Do::InstallOlder:
      EXPECT_EQ(Msiexec(L"/i " + Quoted(OlderPackageFile(step.package))), step.exitCode);
      break;
    case Do::Remove: {
      const DWORD exitCode = Msiexec(L"/x " + package);
      if (step.exitCode != kNotInstalled) {
        EXPECT_EQ(exitCode, step.exitCode);
      }
      break;
    }
    case Do::BreakAndRepair:
      DeleteProgIdKeys();
      EXPECT_NE(ScriptHostProblem(Arch::X86), L"") << "the machine was not broken";
      EXPECT_EQ(Msiexec(RepairArguments(PackageFile(step.package))), step.exitCode);
      break;
    }
    EXPECT_EQ(InstalledProducts(Arch::X86).size(), step.x86Installed ? 1u : 0u);
    EXPECT_EQ(InstalledProducts(Arch::X64).size(), step.x64Installed ? 1u : 0u);
    EXPECT_EQ(ScriptHostProblem(Arch::X86) == L"", step.host32Works) << ScriptHostProblem(Arch::X86);
    EXPECT_EQ(ScriptHostProblem(Arch::X64) == L"", step.host64Works) << ScriptHostProblem(Arch::X64);
    if (!step.x86Installed && !step.x64Installed) {
      ExpectNothingLeft();
    }
  }
}

TEST_F(InstallerPackageTest, TheX64PackageRefusesOneFolderForBothFiles) {
  // Given alike, in two spellings of one folder, or one of them given as the other's default.
  for (const std::wstring &folders :
       {std::wstring(L"INSTALLFOLDER=\"C:\\NormDialog both\" INSTALLFOLDER32=\"c:\\normdialog BOTH\""),
        L"INSTALLFOLDER=" + Quoted(ProgramFilesFolderOf(Arch::X86) + L"\\NormDialog"),
        L"INSTALLFOLDER32=" + Quoted(ProgramFilesFolderOf(Arch::X64) + L"\\NormDialog")}) {
    EXPECT_EQ(Msiexec(L"/i " + Quoted(PackageFile(Arch::X64)) + L" " + folders), 1603u)
        << testing::PrintToString(folders);
    EXPECT_TRUE(InstalledProducts(Arch::X64).empty());
  }
  ExpectNothingLeft();
  RemoveFolder(L"C:\\NormDialog both");
}

// A vendor's own package that includes the bundle's WiX fragment of its bitness: it serves the
// hosts that the project's package of that bitness serves, beside that package the two count
// their common components once (either may be removed first), and removing both leaves nothing.
class VendorPackageTest : public InstallerPackageTest, public testing::WithParamInterface<Arch> {};

TEST_P(VendorPackageTest, TheFragmentInstallsThroughAVendorsPackageAndCountsWithTheProjectsOwn) {
  const Arch arch = GetParam();
  const std::wstring vendor = Quoted(VendorPackageFile(arch));
  const auto expectHostsWork = [&](const char *when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(ScriptHostProblem(Arch::X86), L"");
    EXPECT_EQ(ScriptHostProblem(Arch::X64) == L"", Is64(arch)) << ScriptHostProblem(Arch::X64);
  };
  ASSERT_EQ(Msiexec(L"/i " + vendor), 0u);
  EXPECT_TRUE(VendorPackageInstalled(arch));
  expectHostsWork("the vendor's package alone");
  EXPECT_EQ(NoticesProblem(Arch::X86), L"");
  EXPECT_EQ(NoticesProblem(Arch::X64) == L"", Is64(arch)) << NoticesProblem(Arch::X64);
  ASSERT_EQ(Msiexec(L"/x " + vendor), 0u);
  ExpectNothingLeft();

  ASSERT_EQ(Msiexec(L"/i " + vendor), 0u);
  ASSERT_EQ(Msiexec(L"/i " + Quoted(PackageFile(arch))), 0u);
  ASSERT_EQ(Msiexec(L"/x " + Quoted(PackageFile(arch))), 0u);
  expectHostsWork("the project's package removed, the vendor's kept");
  ASSERT_EQ(Msiexec(L"/i " + Quoted(PackageFile(arch))), 0u);
  ASSERT_EQ(Msiexec(L"/x " + vendor), 0u);
  expectHostsWork("the vendor's package removed, the project's kept");
  ASSERT_EQ(Msiexec(L"/x " + Quoted(PackageFile(arch))), 0u);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Bitness, VendorPackageTest, testing::Values(Arch::X86, Arch::X64), ArchTestName);

// A vendor's x64 package built as the bundle's README says, from a bundle older or newer than the
// project's package installed beside it, either installed first: both shared files are the newer
// release's whatever the order, they stay while either product does, and removing both leaves
// no file.
struct VersionMix {
  bool vendorNewer;
  bool vendorFirst;
};

class VendorVersionTest : public InstallerPackageTest, public testing::WithParamInterface<VersionMix> {};

TEST_P(VendorVersionTest, TheNewerFilesStayWhateverTheOrderAndRemovingBothLeavesNone) {
  const VersionMix mix = GetParam();
  const std::wstring vendor =
      Quoted(mix.vendorNewer ? VendorPackageFile(Arch::X64) : OlderVendorPackageFile(Arch::X64));
  const std::wstring project = Quoted(mix.vendorNewer ? OlderPackageFile(Arch::X64) : PackageFile(Arch::X64));
  const std::wstring order[] = {mix.vendorFirst ? vendor : project, mix.vendorFirst ? project : vendor};
  const std::wstring newer = PackageVersion() + L".0";
  const auto expectNewerFiles = [&](const char *when) {
    SCOPED_TRACE(when);
    for (Arch bits : {Arch::X86, Arch::X64})
      EXPECT_EQ(FileVersionOf(InstalledComponentFile(bits)), newer)
          << testing::PrintToString(InstalledComponentFile(bits));
  };
  for (const std::wstring &package : order)
    ASSERT_EQ(Msiexec(L"/i " + package), 0u) << testing::PrintToString(package);
  expectNewerFiles("both installed");
  EXPECT_EQ(ScriptHostProblem(Arch::X64), L"");
  ASSERT_EQ(Msiexec(L"/x " + order[0]), 0u);
  expectNewerFiles("the first removed");
  ASSERT_EQ(Msiexec(L"/x " + order[1]), 0u);
  ExpectNothingLeft();
}

std::string VersionMixName(const testing::TestParamInfo<VersionMix> &info) {
  return std::string(info.param.vendorNewer ? "NewerVendor" : "OlderVendor") +
         (info.param.vendorFirst ? "First" : "Second");
}

INSTANTIATE_TEST_SUITE_P(Orders, VendorVersionTest,
                         testing::Values(VersionMix{false, false}, VersionMix{false, true}, VersionMix{true, false},
                                         VersionMix{true, true}),
                         VersionMixName);

TEST_F(InstallerPackageTest, AFolderGivenAtInstallIsKeptByTheUpgradeAndEmptiedByRemoval) {
  const std::wstring folder = L"C:\\NormDialog packaging test folder";
  const std::wstring file64 = folder + L"\\Sixty-four\\Vostrel.ocx";
  const std::wstring file32 = folder + L"\\Thirty-two\\Vostrel.ocx";
  RemoveFolder(folder);
  ASSERT_EQ(Msiexec(L"/i " + Quoted(OlderPackageFile(Arch::X64)) + L" INSTALLFOLDER=" +
                    Quoted(folder + L"\\Sixty-four") + L" INSTALLFOLDER32=" + Quoted(folder + L"\\Thirty-two")),
            0u);
  EXPECT_TRUE(FileExists(file64));
  EXPECT_TRUE(FileExists(file32));

  // Neither the upgrade nor the removal is told the folders again.
  ASSERT_EQ(Msiexec(L"/i " + Quoted(PackageFile(Arch::X64))), 0u);
  EXPECT_EQ(InstalledVersion(InstalledProducts(Arch::X64).at(0)), PackageVersion());
  EXPECT_EQ(ScriptHostProblem(Arch::X64, file64), L"");
  EXPECT_EQ(ScriptHostProblem(Arch::X86, file32), L"");

  ASSERT_EQ(Msiexec(L"/x " + Quoted(PackageFile(Arch::X64))), 0u);
  EXPECT_FALSE(FileExists(file64));
  EXPECT_FALSE(FileExists(file32));
  ExpectNothingLeft();
  RemoveFolder(folder);
}

// The bundle's files of a bitness beside a program whose manifest depends on the Vostrel
// assembly, with nothing registered: the program creates the control and shows its dialog.
class RegistrationFreeTest : public InstallerPackageTest, public testing::WithParamInterface<Arch> {};

TEST_P(RegistrationFreeTest, AProgramWithTheAssemblyBesideItShowsTheDialogWithNothingRegistered) {
  const Arch arch = GetParam();
  ASSERT_EQ(LeftoverRegistration(HKEY_LOCAL_MACHINE, false), L"");
  ASSERT_EQ(LeftoverRegistration(HKEY_LOCAL_MACHINE, true), L"");
  ASSERT_EQ(LeftoverRegistration(HKEY_CURRENT_USER, Is64(arch)), L"");

  EXPECT_EQ(CancelledSampleProblem(Quoted(RegistrationFreeSampleProgram(arch))), L"");
  // A bundle made at another version: its sample depends on that version's assembly.
  EXPECT_EQ(CancelledSampleProblem(Quoted(OlderRegistrationFreeSampleProgram(arch))), L"");
  // Without the manifest, neither the program nor a script finds the control, and the script
  // sample says so.
  EXPECT_NE(CancelledSampleProblem(arch), L"");
  EXPECT_NE(ScriptSampleFailure(arch, Is64(arch) ? L"show_open.vbs" : L"show_open.js").find(L"Cannot create"),
            std::wstring::npos);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Bitness, RegistrationFreeTest, testing::Values(Arch::X86, Arch::X64), ArchTestName);

} // namespace
