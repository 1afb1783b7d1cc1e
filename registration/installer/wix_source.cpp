#include "registration/installer/wix_source.h"

namespace {

// One upgrade family per platform: both packages can be installed side by side, and each
// replaces only the earlier versions of its own platform.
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
  text += L"    </DirectoryRef>\n    <ComponentGroup" +
          Attribute(L"Id", SixtyFour() ? L"Components64" : L"Components32") + L">\n";
  for (const InstallerComponent &component : components) {
    text += L"      <ComponentRef" + Attribute(L"Id", component.id) + L"/>\n";
  }
  return text + L"    </ComponentGroup>\n  </Fragment>\n</Wix>\n";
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
