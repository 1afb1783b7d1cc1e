#pragma once

#include "registration/installer/installer_layout.h"

#include <string>
#include <vector>

// The platform a package is for: x86 holds the 32-bit set alone, x64 both sets.
enum class PackagePlatform { X86, X64 };

// What a package says about itself besides its components.
struct ProductFacts {
  PackagePlatform platform;
  std::wstring version;     // "major.minor.patch"
  std::wstring productCode; // a GUID without braces, fixed for the version and platform
  std::wstring iconFile;    // where wixl finds the icon the programs list shows
};

// The folder that holds this bitness's file in a package of `platform`: INSTALLFOLDER for the
// package's own bitness, INSTALLFOLDER32 for the 32-bit file of the x64 package.
std::wstring InstallFolderId(PackagePlatform platform);

// The WiX source (the subset wixl reads) of this build's components for a package of
// `platform`: a fragment with the components in their folder, and the licence and the
// third-party notices beside the file, and a component group "Components32" or "Components64".
// `componentFile` is where wixl finds Vostrel.ocx; LICENSE and THIRD-PARTY-NOTICES are found in
// the folder wixl runs in.
std::wstring WixComponents(PackagePlatform platform, const std::wstring &componentFile,
                           const std::vector<InstallerComponent> &components);

// The same components for a vendor's own package, in a folder NormDialog of Program Files of
// their bitness (NORMDIALOGFOLDER32, NORMDIALOGFOLDER64, below the product's ProgramFilesFolder and
// ProgramFiles64Folder), where the packages put them too, so that Windows Installer counts them
// once with the packages'. The build of the platform's own bitness adds the component group
// "NormDialogComponents" of the whole platform; the 32-bit build's part of the x64 fragment is
// joined to it.
std::wstring WixFragment(PackagePlatform platform, const std::wstring &componentFile,
                         const std::vector<InstallerComponent> &components);

// The WiX source of the per-machine package itself: its folders in Program Files of each
// bitness, the folders remembered by an earlier install, one feature with the component groups
// of its platform, and a major upgrade of earlier versions of the same platform that refuses
// to go on over a newer one. One of the two packages serves a machine: the x64 package replaces
// an x86 product of its version or older (and refuses to go on over a newer one), and the x86
// package is refused where the x64 one is installed. The x64 package also refuses one folder for
// both files.
std::wstring WixProduct(const ProductFacts &facts);
