#include "registration/installer/assembly_manifest.h"

#include "registration/registration_layout.h"

#include <olectl.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr wchar_t kPlaceholderFile[] = L"C:\\Vostrel.ocx";

// The text of one entry the registration writes.
std::wstring EntryText(const std::vector<RegistryEntry> &entries, const std::wstring &path,
                       const std::wstring &name = L"") {
  for (const RegistryEntry &entry : entries) {
    if (entry.path == path && entry.name == name && entry.text) {
      return *entry.text;
    }
  }
  throw std::logic_error("the registration writes no entry the manifest needs");
}

std::wstring LastPart(const std::wstring &path) { return path.substr(path.rfind(L'\\') + 1); }

// The miscellaneous status bits by the names a manifest gives them.
std::wstring MiscStatusNames(unsigned long status) {
  struct Flag {
    unsigned long bit;
    const wchar_t *name;
  };
  static const Flag kFlags[] = {
      {OLEMISC_RECOMPOSEONRESIZE, L"recomposeonresize"},
      {OLEMISC_CANTLINKINSIDE, L"cantlinkinside"},
      {OLEMISC_INSIDEOUT, L"insideout"},
      {OLEMISC_ACTIVATEWHENVISIBLE, L"activatewhenvisible"},
      {OLEMISC_INVISIBLEATRUNTIME, L"invisibleatruntime"},
      {OLEMISC_SETCLIENTSITEFIRST, L"setclientsitefirst"},
  };
  std::wstring names;
  for (const Flag &flag : kFlags) {
    if (status & flag.bit) {
      names += (names.empty() ? L"" : L",") + std::wstring(flag.name);
      status &= ~flag.bit;
    }
  }
  if (status != 0) {
    throw std::logic_error("a miscellaneous status bit has no name in the manifest");
  }
  return names;
}

} // namespace

std::wstring AssemblyManifest(const std::wstring &version) {
  const std::vector<RegistryEntry> entries = RegistrationEntries(kPlaceholderFile);
  const std::wstring classKey = ClassKeyPath(ModuleBitness());
  const std::wstring libraryId = EntryText(entries, classKey + L"\\TypeLib");
  return L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         L"<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
         L"  <assemblyIdentity type=\"win32\" name=\"Vostrel\" version=\"" +
         version + L".0\" processorArchitecture=\"" + (ModuleBitness() == Bitness::Bits64 ? L"amd64" : L"x86") +
         L"\"/>\r\n"
         L"  <file name=\"Vostrel.ocx\">\r\n"
         L"    <comClass clsid=\"" +
         LastPart(classKey) + L"\" progid=\"" + LastPart(ProgIdKeyPath()) + L"\" threadingModel=\"" +
         EntryText(entries, classKey + L"\\InprocServer32", L"ThreadingModel") + L"\" tlbid=\"" + libraryId +
         L"\" description=\"" + EntryText(entries, classKey) + L"\" miscStatus=\"" +
         MiscStatusNames(std::stoul(EntryText(entries, classKey + L"\\MiscStatus\\1"))) +
         L"\"/>\r\n"
         L"    <typelib tlbid=\"" +
         libraryId + L"\" version=\"" + EntryText(entries, classKey + L"\\Version") +
         L"\" helpdir=\"\" flags=\"control\"/>\r\n"
         L"  </file>\r\n"
         L"</assembly>\r\n";
}
