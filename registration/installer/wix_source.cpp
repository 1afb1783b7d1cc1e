#include "registration/installer/wix_source.h"

namespace {

// One upgrade family per bitness: both packages can be installed side by side, and each
// replaces only the earlier versions of its own bitness.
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
    default:
      result += character;
    }
  }
  return result;
}

std::wstring Attribute(const wchar_t *name, const std::wstring &value) {
  return std::wstring(L" ") + name + L"=\"" + Escaped(value) + L"\"";
}

std::wstring RegistryValue(const InstallerRegistryItem &item, bool keyPath) {
  std::wstring line = L"            <RegistryValue" + Attribute(L"Root", L"HKLM") + Attribute(L"Key", item.path);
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

std::wstring Component(const InstallerComponent &component, const PackageFacts &facts) {
  std::wstring text = L"          <Component" + Attribute(L"Id", component.id) + Attribute(L"Guid", component.guid);
  if (component.view == RegistryView::Bits64) {
    text += Attribute(L"Win64", L"yes");
  }
  text += L">\n";
  bool keyPathGiven = false;
  if (component.holdsFile) {
    text += L"            <File" + Attribute(L"Id", kComponentFileId) + Attribute(L"Name", L"Vostrel.ocx") +
            Attribute(L"Source", facts.componentFile) + Attribute(L"KeyPath", L"yes") + L"/>\n";
    keyPathGiven = true;
  }
  for (const InstallerRegistryItem &item : component.items) {
    const bool keyPath = !keyPathGiven && item.text.has_value();
    keyPathGiven = keyPathGiven || keyPath;
    text += RegistryValue(item, keyPath);
  }
  return text + L"          </Component>\n";
}

} // namespace

std::wstring WixSource(const PackageFacts &facts, const std::vector<InstallerComponent> &components) {
  const bool sixtyFour = ModuleBitness() == Bitness::Bits64;
  std::wstring text = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      L"<!-- Made by installer_source from the component's registration layout. -->\n"
                      L"<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">\n";
  text += L"  <Product" + Attribute(L"Id", L"*") +
          Attribute(L"Name", sixtyFour ? L"NormDialog (64-bit)" : L"NormDialog (32-bit)") +
          Attribute(L"Language", L"1033") + Attribute(L"Version", facts.version) +
          Attribute(L"Manufacturer", L"NormDialog developers") +
          Attribute(L"UpgradeCode", sixtyFour ? kUpgradeCode64 : kUpgradeCode32) + L">\n";
  text += L"    <Package" + Attribute(L"InstallerVersion", L"200") + Attribute(L"Compressed", L"yes") +
          Attribute(L"InstallScope", L"perMachine") +
          Attribute(L"Description", L"The NormDialog ActiveX control, Vostrel.ocx") + L"/>\n";
  text +=
      L"    <MajorUpgrade" + Attribute(L"DowngradeErrorMessage", L"A newer NormDialog is already installed.") + L"/>\n";
  text += L"    <Media" + Attribute(L"Id", L"1") + Attribute(L"Cabinet", L"normdialog.cab") +
          Attribute(L"EmbedCab", L"yes") + L"/>\n";
  text += L"    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">\n";
  text += L"      <Directory" + Attribute(L"Id", sixtyFour ? L"ProgramFiles64Folder" : L"ProgramFilesFolder") + L">\n";
  text += L"        <Directory" + Attribute(L"Id", kInstallFolderId) + Attribute(L"Name", L"NormDialog") + L">\n";
  for (const InstallerComponent &component : components) {
    text += Component(component, facts);
  }
  text += L"        </Directory>\n      </Directory>\n    </Directory>\n";
  text += L"    <Feature Id=\"Control\" Title=\"NormDialog\" Level=\"1\">\n";
  for (const InstallerComponent &component : components) {
    text += L"      <ComponentRef" + Attribute(L"Id", component.id) + L"/>\n";
  }
  text += L"    </Feature>\n  </Product>\n</Wix>\n";
  return text;
}
