#include "registration/installer/wix_source.h"

#include <algorithm>
#include <vector>

namespace {

// One upgrade family per platform: each package replaces the earlier versions of its own, and the
// x64 package the x86 family too (WixProduct).
constexpr wchar_t kUpgradeCode32[] = L"C9AA399D-A6D7-43B4-AB95-93425583B87F";
constexpr wchar_t kUpgradeCode64[] = L"EE1CCECA-F249-4633-A77B-A8673AF58A85";

std::wstring Escaped(const std::wstring &text) {
  std::wstring result;
  for (wchar_t character : text) {
    switch (character) {
    case L'&':
      result += L"&amp;";
      break;
    case L'<':
      result += L"&lt;";
      break;
    case L'>':
      result += L"&gt;";
      break;
    case L'"':
      result += L"&quot;";
      break;
    case L'$':
      // wixl reads $(...) as a variable of its preprocessor.
      result += L"$$";
      break;
    default:
      result += character;
    }
  }
  return result;
}

std::wstring Attribute(const wchar_t *name, const std::wstring &value) {
  return std::wstring(L" ") + name + L"=\"" + Escaped(value) + L"\"";
}

std::wstring RegistryValue(const std::wstring &id, const InstallerRegistryItem &item, bool keyPath) {
  std::wstring line =
      L"        <RegistryValue" + Attribute(L"Id", id) + Attribute(L"Root", L"HKLM") + Attribute(L"Key", item.path);
  if (item.text) {
    if (!item.name.empty()) {
      line += Attribute(L"Name", item.name);
    }
    line += Attribute(L"Value", *item.text);
  } else {
    // A key without a value: made on install, removed with the package.
    line += Attribute(L"Name", L"*") + Attribute(L"Value", L"");
  }
  line += Attribute(L"Type", L"string");
  if (keyPath) {
    line += Attribute(L"KeyPath", L"yes");
  }
  return line + L"/>\n";
}

std::wstring Component(const InstallerComponent &component, const std::wstring &componentFile) {
  std::wstring text = L"      <Component" + Attribute(L"Id", component.id) + Attribute(L"Guid", component.guid);
  text += Attribute(L"Win64", component.view == RegistryView::Bits64 ? L"yes" : L"no") + L">\n";
  bool keyPathGiven = false;
  if (component.holdsFile) {
    text += L"        <File" + Attribute(L"Id", ComponentFileId()) + Attribute(L"Name", L"Vostrel.ocx") +
            Attribute(L"Source", componentFile) + Attribute(L"KeyPath", L"yes") + L"/>\n";
    keyPathGiven = true;
  }
  for (std::size_t index = 0; index < component.items.size(); ++index) {
    const InstallerRegistryItem &item = component.items[index];
    const bool keyPath = !keyPathGiven && item.text.has_value();
    keyPathGiven = keyPathGiven || keyPath;
    text += RegistryValue(component.id + L"_" + std::to_wstring(index + 1), item, keyPath);
  }
  return text + L"      </Component>\n";
}

bool SixtyFour() { return ModuleBitness() == Bitness::Bits64; }

// The licence and the notices of the runtime parts linked into the file, one copy in the folder of
// each bitness's file, in a component of their own (unversioned files, removed with the last
// product that holds it). Their sources lie at the top of the bundle's folder.
std::wstring NoticesComponentId() { return SixtyFour() ? L"Notices64" : L"Notices32"; }

std::wstring NoticesComponent() {
  const std::wstring bits = SixtyFour() ? L"64" : L"32";
  std::wstring text = L"      <Component" + Attribute(L"Id", NoticesComponentId()) +
                      Attribute(L"Guid", SixtyFour() ? L"{012554BD-A064-4BFF-815D-C641059C6B10}"
                                                     : L"{84D7FA4F-4617-40C3-8562-03E0CCC6051A}") +
                      Attribute(L"Win64", SixtyFour() ? L"yes" : L"no") + L">\n";
  text += L"        <File" + Attribute(L"Id", L"License" + bits) + Attribute(L"Name", L"LICENSE") +
          Attribute(L"Source", L"LICENSE") + Attribute(L"KeyPath", L"yes") + L"/>\n";
  text += L"        <File" + Attribute(L"Id", L"ThirdPartyNotices" + bits) +
          Attribute(L"Name", L"THIRD-PARTY-NOTICES") + Attribute(L"Source", L"THIRD-PARTY-NOTICES") + L"/>\n";
  return text + L"      </Component>\n";
}

// Reads the folder an earlier install remembered into the folder's property.
std::wstring RememberedFolder(const std::wstring &folderId, bool sixtyFourBitView) {
  return L"    <Property" + Attribute(L"Id", folderId) + L">\n      <RegistrySearch" +
         Attribute(L"Id", folderId + L"_Remembered") + Attribute(L"Root", L"HKLM") +
         Attribute(L"Key", kRememberedFolderKey) + Attribute(L"Name", kRememberedFolderName) +
         Attribute(L"Type", L"raw") + Attribute(L"Win64", sixtyFourBitView ? L"yes" : L"no") + L"/>\n    </Property>\n";
}

std::wstring Folder(const wchar_t *parentId, const std::wstring &id) {
  return L"      <Directory" + Attribute(L"Id", parentId) + L">\n        <Directory" + Attribute(L"Id", id) +
         Attribute(L"Name", L"NormDialog") + L"/>\n      </Directory>\n";
}

// The group of the components and of the notices' component.
std::wstring ComponentGroup(const std::wstring &id, const std::vector<InstallerComponent> &components) {
  std::wstring text = L"    <ComponentGroup" + Attribute(L"Id", id) + L">\n";
  for (const InstallerComponent &component : components) {
    text += L"      <ComponentRef" + Attribute(L"Id", component.id) + L"/>\n";
  }
  text += L"      <ComponentRef" + Attribute(L"Id", NoticesComponentId()) + L"/>\n";
  return text + L"    </ComponentGroup>\n";
}

// What the Upgrade table looks for in another family: each version range sets its property when
// a product in it is installed; those not only detected are removed before the install.
struct RelatedVersions {
  std::wstring range; // the UpgradeVersion's attributes of versions
  const wchar_t *property;
  bool onlyDetect;
};

std::wstring Related(const wchar_t *upgradeCode, const std::vector<RelatedVersions> &versions) {
  std::wstring text = L"    <Upgrade" + Attribute(L"Id", upgradeCode) + L">\n";
  for (const RelatedVersions &related : versions) {
    text += L"      <UpgradeVersion" + related.range + Attribute(L"Property", related.property) +
            Attribute(L"OnlyDetect", related.onlyDetect ? L"yes" : L"no") + L"/>\n";
  }
  return text + L"    </Upgrade>\n";
}

// A launch condition; `refused` is the case it refuses. An installed product is always let
// through, so that its removal and repair run whatever the machine holds.
std::wstring Refusal(const std::wstring &refused, const std::wstring &message) {
  return L"    <Condition" + Attribute(L"Message", message) + L">" + Escaped(L"Installed OR NOT (" + refused + L")") +
         L"</Condition>\n";
}

constexpr wchar_t kHeader[] = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              L"<!-- Made by installer_source from the component's registration layout. -->\n"
                              L"<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n";

} // namespace

std::wstring InstallFolderId(PackagePlatform platform) {
  return platform == PackagePlatform::X64 && !SixtyFour() ? L"INSTALLFOLDER32" : L"INSTALLFOLDER";
}

std::wstring WixComponents(PackagePlatform platform, const std::wstring &componentFile,
                           const std::vector<InstallerComponent> &components) {
  std::wstring text = kHeader;
  text += L"  <Fragment>\n    <DirectoryRef" + Attribute(L"Id", InstallFolderId(platform)) + L">\n";
  for (const InstallerComponent &component : components) {
    text += Component(component, componentFile);
  }
  text += NoticesComponent();
  text += L"    </DirectoryRef>\n" + ComponentGroup(SixtyFour() ? L"Components64" : L"Components32", components);
  return text + L"  </Fragment>\n</Wix>\n";
}

std::wstring WixFragment(PackagePlatform platform, const std::wstring &componentFile,
                         const std::vector<InstallerComponent> &components) {
  const std::wstring bits = SixtyFour() ? L"64" : L"32";
  std::wstring text = kHeader;
  text += L"  <Fragment>\n    <DirectoryRef" +
          Attribute(L"Id", SixtyFour() ? L"ProgramFiles64Folder" : L"ProgramFilesFolder") + L">\n      <Directory" +
          Attribute(L"Id", L"NORMDIALOGFOLDER" + bits) + Attribute(L"Name", L"NormDialog") + L">\n";
  std::wstring lines;
  for (const InstallerComponent &component : components) {
    lines += Component(component, componentFile);
  }
  lines += NoticesComponent();
  // One level deeper than in the packages: inside the fragment's own folder.
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = std::min(lines.find(L'\n', start), lines.size() - 1);
    text += L"  " + lines.substr(start, end - start + 1);
    start = end + 1;
  }
  text += L"      </Directory>\n    </DirectoryRef>\n" + ComponentGroup(L"NormDialogComponents" + bits, components) +
          L"  </Fragment>\n";
  if (SixtyFour() == (platform == PackagePlatform::X64)) {
    text += L"  <Fragment>\n    <ComponentGroup Id=\"NormDialogComponents\">\n"
            L"      <ComponentGroupRef Id=\"NormDialogComponents32\"/>\n";
    if (SixtyFour()) {
      text += L"      <ComponentGroupRef Id=\"NormDialogComponents64\"/>\n";
    }
    text += L"    </ComponentGroup>\n  </Fragment>\n";
  }
  return text + L"</Wix>\n";
}

std::wstring WixProduct(const ProductFacts &facts) {
  const bool x64 = facts.platform == PackagePlatform::X64;
  std::wstring text = kHeader;
  text += L"  <Product" + Attribute(L"Id", facts.productCode) +
          Attribute(L"Name", x64 ? L"NormDialog for 64-bit Windows" : L"NormDialog for 32-bit Windows") +
          Attribute(L"Language", L"1033") + Attribute(L"Version", facts.version) +
          Attribute(L"Manufacturer", L"NormDialog developers") +
          Attribute(L"UpgradeCode", x64 ? kUpgradeCode64 : kUpgradeCode32) + L">\n";
  text += L"    <Package" + Attribute(L"InstallerVersion", L"200") + Attribute(L"Compressed", L"yes") +
          Attribute(L"InstallScope", L"perMachine") +
          Attribute(L"Description", L"The NormDialog ActiveX control, Vostrel.ocx") + L"/>\n";
  text +=
      L"    <MajorUpgrade" + Attribute(L"DowngradeErrorMessage", L"A newer NormDialog is already installed.") + L"/>\n";
  if (x64) {
    text += Related(
        kUpgradeCode32,
        // Every x86 product is replaced, unless a newer one makes the launch condition below
        // refuse before anything is removed.
        {{Attribute(L"Minimum", L"0.0.0"), L"NORMDIALOG_X86_REPLACED", false},
         {Attribute(L"Minimum", facts.version) + Attribute(L"IncludeMinimum", L"no"), L"NORMDIALOG_X86_NEWER", true}});
    text += Refusal(L"NORMDIALOG_X86_NEWER",
                    L"A newer NormDialog for 32-bit Windows is installed: remove it, or install its version "
                    L"of this package.");
    // After CostFinalize the folders are resolved, whether given, remembered or by default.
    text += Refusal(L"INSTALLFOLDER ~= INSTALLFOLDER32",
                    L"INSTALLFOLDER and INSTALLFOLDER32 are one folder: the 64-bit and the 32-bit Vostrel.ocx "
                    L"need a folder each.");
  } else {
    text += Related(kUpgradeCode64, {{Attribute(L"Minimum", L"0.0.0"), L"NORMDIALOG_X64_FOUND", true}});
    text += Refusal(L"NORMDIALOG_X64_FOUND",
                    L"NormDialog for 64-bit Windows is installed, and it serves 32-bit programs too.");
  }
  for (const wchar_t *sequence : {L"InstallUISequence", L"InstallExecuteSequence"}) {
    text += std::wstring(L"    <") + sequence + L">\n      <LaunchConditions Sequence=\"1001\"/>\n    </" + sequence +
            L">\n";
  }
  text += L"    <Icon" + Attribute(L"Id", L"NormDialog.ico") + Attribute(L"SourceFile", facts.iconFile) + L"/>\n";
  text += L"    <Property Id=\"ARPPRODUCTICON\" Value=\"NormDialog.ico\"/>\n";
  // One feature and no dialogs: nothing to change.
  text += L"    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>\n";
  text += L"    <Property Id=\"ARPCONTACT\" Value=\"NormDialog developers\"/>\n";
  text += L"    <Media" + Attribute(L"Id", L"1") + Attribute(L"Cabinet", L"normdialog.cab") +
          Attribute(L"EmbedCab", L"yes") + L"/>\n";
  text += RememberedFolder(L"INSTALLFOLDER", x64);
  if (x64) {
    text += RememberedFolder(L"INSTALLFOLDER32", false);
  }
  text += L"    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">\n";
  text += x64 ? Folder(L"ProgramFiles64Folder", L"INSTALLFOLDER") + Folder(L"ProgramFilesFolder", L"INSTALLFOLDER32")
              : Folder(L"ProgramFilesFolder", L"INSTALLFOLDER");
  text += L"    </Directory>\n";
  text += L"    <Feature Id=\"Control\" Title=\"NormDialog\" Level=\"1\">\n";
  text += L"      <ComponentGroupRef Id=\"Components32\"/>\n";
  if (x64) {
    text += L"      <ComponentGroupRef Id=\"Components64\"/>\n";
  }
  return text + L"    </Feature>\n  </Product>\n</Wix>\n";
}
