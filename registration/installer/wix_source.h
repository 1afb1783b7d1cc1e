#pragma once

#include "registration/installer/installer_layout.h"

#include <string>
#include <vector>

// What a package says about itself besides its components.
struct PackageFacts {
  std::wstring version;       // "major.minor.patch"
  std::wstring componentFile; // where wixl finds Vostrel.ocx when it builds the package
};

// The WiX source (the subset wixl reads) of this build's per-machine package: the component file
// in Program Files of its bitness, the registry components, one feature, and a major upgrade of
// earlier versions of the same bitness.
std::wstring WixSource(const PackageFacts &facts, const std::vector<InstallerComponent> &components);
