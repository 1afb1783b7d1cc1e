#include "tests/faults/fault_host.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace {
// The folder every dialog lists: files and folders, names as the list shows them.
constexpr std::array<const wchar_t *, 9> kFiles{L"Agenda.txt", L"Budget.xls", L"Letter.doc", L"Notes.txt", L"Photo.jpg",
                                                L"Report.txt", L"Song.mp3",   L"Table.csv",  L"Zeta.bin"};
constexpr std::array<const wchar_t *, 3> kFolders{L"Archive", L"Drafts", L"Music"};
constexpr const wchar_t *kPicked = L"Report.txt";

using RegistrationCall = HRESULT(STDAPICALLTYPE *)();

std::string Narrow(const std::wstring &text) {
  std::string narrow;
  for (wchar_t c : text) {
    narrow += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return narrow;
}

// The description the failing call left for the host.
std::string ErrorDescription() {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.put()) != S_OK || !info) {
    return "no error description";
  }
  UniqueBstr description;
  if (FAILED(info->GetDescription(description.put())) || description.get() == nullptr) {
    return "no error description";
  }
  return Narrow(std::wstring(description.get(), SysStringLen(description.get())));
}

std::string Failed(HRESULT result) { return HresultText(result) + " (" + ErrorDescription() + ")"; }

struct Results {
  VARIANT_BOOL cancelled = VARIANT_FALSE;
  LONG fileCount = -1;
  std::vector<std::wstring> files;
  std::string unreadable;
};

Results ReadResults(_NormDialog &control) {
  Results results;
  HRESULT read = control.get_Cancelled(&results.cancelled);
  if (SUCCEEDED(read)) {
    read = control.get_FileCount(&results.fileCount);
  }
  if (FAILED(read)) {
    results.unreadable = "reading the results failed: " + HresultText(read);
    return results;
  }
  if (results.fileCount == 0) {
    return results;
  }
  UniqueVariant files;
  read = control.get_FileNameArray(files.put());
  if (FAILED(read) || files->vt != (VT_ARRAY | VT_VARIANT)) {
    results.unreadable = "FileNameArray failed: " + HresultText(read);
    return results;
  }
  LONG lower = 0;
  LONG upper = -1;
  SafeArrayGetLBound(files->parray, 1, &lower);
  SafeArrayGetUBound(files->parray, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    UniqueVariant element;
    SafeArrayGetElement(files->parray, &i, element.put());
    results.files.emplace_back(element->vt == VT_BSTR ? element->bstrVal : L"(not text)");
  }
  return results;
}

std::string Joined(const std::vector<std::wstring> &texts) {
  std::string joined;
  for (const std::wstring &text : texts) {
    joined += (joined.empty() ? "" : ", ") + Narrow(text);
  }
  return "[" + joined + "]";
}

// What the dialog's run gave against what the user did.
std::string ResultsDiffer(const Results &results, Closing closing, const std::vector<std::wstring> &expectedFiles) {
  if (!results.unreadable.empty()) {
    return results.unreadable;
  }
  const bool cancelled = closing != Closing::Open;
  if ((results.cancelled != VARIANT_FALSE) != cancelled) {
    return std::string("Cancelled ") + (cancelled ? "False" : "True") + " after " + (cancelled ? "a cancel" : "Open");
  }
  const std::vector<std::wstring> none;
  const std::vector<std::wstring> &expected = cancelled ? none : expectedFiles;
  if (results.files != expected) {
    return "FileNameArray " + Joined(results.files) + ", not " + Joined(expected);
  }
  return {};
}

RegistrationCall RegistrationExport(HMODULE module, const char *name) {
  return reinterpret_cast<RegistrationCall>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}
} // namespace

FaultHost::FaultHost(Scenario scenario, std::function<void()> attempting)
    : scenario_(scenario), attempting_(std::move(attempting)), points_(FaultPoints::Install(ocx_.Handle())) {
  for (const wchar_t *file : kFiles) {
    folder_.AddFile(file);
  }
  for (const wchar_t *child : kFolders) {
    folder_.AddFolder(child);
  }
}

Closing FaultHost::ClosingOf() const {
  switch (scenario_) {
  case Scenario::ShowOpenByOpen:
    return Closing::Open;
  case Scenario::ShowOpenByCloseBox:
    return Closing::CloseBox;
  default:
    return Closing::Cancel;
  }
}

std::string FaultHost::Prepare() {
  files_ = {folder_.Path() + L"\\" + kPicked};
  if (TouchesTheRegistry(scenario_)) {
    const HMODULE module = ocx_.Handle();
    // A registration an earlier process left (one that did not survive its case) goes first.
    RegistrationExport(module, "DllUnregisterServer")();
    unregistered_ = ReadRegistrationState();
    const HRESULT registered = RegistrationExport(module, "DllRegisterServer")();
    registered_ = ReadRegistrationState();
    const HRESULT unregistered = RegistrationExport(module, "DllUnregisterServer")();
    if (registered != S_OK || unregistered != S_OK) {
      return "an ordinary registration failed: " + HresultText(registered) + ", " + HresultText(unregistered);
    }
    if (registered_ == unregistered_) {
      return "an ordinary registration wrote nothing that the harness reads";
    }
    const std::string left = RegistrationDifferences(unregistered_, ReadRegistrationState());
    return left.empty() ? std::string() : "an ordinary unregistration left " + left;
  }
  if (scenario_ == Scenario::Creation) {
    return {};
  }
  // The first show makes what the process keeps (the window class, the system's image lists);
  // the second is the reference.
  for (int round = 0; round < 2; ++round) {
    const std::string differs = OrdinaryShowOpenDiffers(ClosingOf());
    if (!differs.empty()) {
      return "an ordinary ShowOpen went wrong: " + differs;
    }
  }
  return {};
}

std::vector<long> FaultHost::CountCalls() {
  points_.StartCounting();
  const Attempt attempt = Attempted([] {});
  points_.StopCounting();
  if (TouchesTheRegistry(scenario_)) {
    RegistrationExport(ocx_.Handle(), "DllUnregisterServer")();
  }
  if (attempt.outcome != Outcome::DocumentedResult) {
    throw std::runtime_error("an ordinary run went wrong: " + attempt.detail);
  }
  return points_.Calls();
}

FaultHost::Attempt FaultHost::Attempted(const std::function<void()> &arm) {
  attempting_();
  switch (scenario_) {
  case Scenario::Creation:
    return CreationAttempt(arm);
  case Scenario::Register:
  case Scenario::Unregister:
    return RegistrationAttempt(arm);
  default:
    return ShowOpenAttempt(arm);
  }
}

FaultHost::Attempt FaultHost::CreationAttempt(const std::function<void()> &arm) {
  arm();
  ComPtr<IClassFactory> factory;
  HRESULT result = ocx_.GetClassObject(CLSID_NormDialog, IID_IClassFactory, factory.put_void());
  ComPtr<_NormDialog> control;
  if (SUCCEEDED(result)) {
    result = factory->CreateInstance(nullptr, IID__NormDialog, control.put_void());
  }
  UniqueBstr caption;
  if (SUCCEEDED(result) && control) {
    // A control that was made must work: a property set and read back.
    UniqueBstr written(L"Fault host");
    result = control->put_DialogCaption(written.get());
    if (SUCCEEDED(result)) {
      result = control->get_DialogCaption(caption.put());
    }
  }
  const std::string failure = FAILED(result) ? Failed(result) : std::string();
  control.reset();
  factory.reset();
  points_.Disarm();
  if (!failure.empty()) {
    return {Outcome::ErrorToHost, failure};
  }
  if (caption.get() == nullptr || std::wstring(caption.get()) != L"Fault host") {
    return {Outcome::WrongSuccess, "DialogCaption read back wrong"};
  }
  return {Outcome::DocumentedResult, {}};
}

FaultHost::Attempt FaultHost::ShowOpenAttempt(const std::function<void()> &arm) {
  ComPtr<_NormDialog> control = ocx_.CreateControl();
  UniqueBstr folder(folder_.Path());
  UniqueBstr caption(L"Pick a file");
  if (control->put_InitDir(folder.get()) != S_OK || control->put_DialogCaption(caption.get()) != S_OK) {
    throw std::runtime_error("an unarmed control refused its properties");
  }
  const Closing closing = ClosingOf();
  const DialogRun run = DriveDialog(
      [&] {
        arm();
        const HRESULT result = control->ShowOpen();
        points_.Disarm();
        return result;
      },
      closing, kFiles.size() + kFolders.size(), kPicked);
  std::string trouble = run.trouble.empty() ? std::string() : " (" + run.trouble + ")";
  if (FAILED(run.result)) {
    return {Outcome::ErrorToHost, Failed(run.result) + trouble};
  }
  if (!listed_.empty() && run.shown && run.listed != listed_) {
    return {Outcome::WrongSuccess, "listed " + Joined(run.listed) + trouble};
  }
  if (listed_.empty()) {
    listed_ = run.listed;
  }
  const std::string differs = ResultsDiffer(ReadResults(*control.get()), closing, files_);
  if (!differs.empty()) {
    return {Outcome::WrongSuccess, differs + trouble};
  }
  if (!run.trouble.empty()) {
    return {Outcome::WrongSuccess, "S_OK, but " + run.trouble};
  }
  return {Outcome::DocumentedResult, {}};
}

std::string FaultHost::OrdinaryShowOpenDiffers(Closing closing) {
  const Scenario scenario = scenario_;
  // An ordinary show closed the given way, whatever the scenario's own way is.
  scenario_ = closing == Closing::Open ? Scenario::ShowOpenByOpen : Scenario::ShowOpenByCancel;
  const Attempt attempt = ShowOpenAttempt([] {});
  scenario_ = scenario;
  return attempt.outcome == Outcome::DocumentedResult ? std::string() : attempt.detail;
}

FaultHost::Attempt FaultHost::RegistrationAttempt(const std::function<void()> &arm) {
  const HMODULE module = ocx_.Handle();
  const bool registering = scenario_ == Scenario::Register;
  if (!registering && RegistrationExport(module, "DllRegisterServer")() != S_OK) {
    throw std::runtime_error("an unarmed registration failed");
  }
  const RegistrationState &before = registering ? unregistered_ : registered_;
  const RegistrationState &after = registering ? registered_ : unregistered_;
  arm();
  const HRESULT result = RegistrationExport(module, registering ? "DllRegisterServer" : "DllUnregisterServer")();
  points_.Disarm();
  const RegistrationState now = ReadRegistrationState();
  if (SUCCEEDED(result)) {
    const std::string differs = RegistrationDifferences(after, now);
    return differs.empty() ? Attempt{Outcome::DocumentedResult, {}}
                           : Attempt{Outcome::WrongSuccess, "S_OK, but " + differs};
  }
  const std::string failure = Failed(result);
  const std::string differs = RegistrationDifferences(before, now);
  if (differs.empty()) {
    return {Outcome::ErrorToHost, failure};
  }
  if (!registering) {
    // What an unregistration could not remove it names in its error; it may have removed only
    // the component's own entries.
    const std::string foreign = RegistrationDifferences(now, registered_);
    bool onlyOwnEntriesGone = true;
    for (const auto &[item, value] : now) {
      const auto found = registered_.find(item);
      onlyOwnEntriesGone = onlyOwnEntriesGone && found != registered_.end() && found->second == value;
    }
    if (onlyOwnEntriesGone) {
      return {Outcome::ErrorToHost, failure + ", partly removed"};
    }
  }
  return {Outcome::LeftBroken, failure + ", and " + differs};
}

std::string FaultHost::NextOrdinaryCallDiffers() {
  attempting_();
  if (IsWindowEnabled(hostForm_.get()) == FALSE) {
    EnableWindow(hostForm_.get(), TRUE);
    return "the host's form was left disabled";
  }
  try {
    if (TouchesTheRegistry(scenario_)) {
      const HMODULE module = ocx_.Handle();
      // Whatever the case left, an ordinary unregistration clears it and a registration writes
      // what a fresh one does.
      HRESULT result = RegistrationExport(module, "DllUnregisterServer")();
      std::string left = RegistrationDifferences(unregistered_, ReadRegistrationState());
      if (result != S_OK || !left.empty()) {
        return "the next DllUnregisterServer gave " + HresultText(result) + (left.empty() ? "" : ", left " + left);
      }
      result = RegistrationExport(module, "DllRegisterServer")();
      const std::string wrote = RegistrationDifferences(registered_, ReadRegistrationState());
      RegistrationExport(module, "DllUnregisterServer")();
      if (result != S_OK || !wrote.empty()) {
        return "the next DllRegisterServer gave " + HresultText(result) + (wrote.empty() ? "" : ", " + wrote);
      }
      return {};
    }
    if (scenario_ == Scenario::Creation) {
      const Attempt again = CreationAttempt([] {});
      if (again.outcome != Outcome::DocumentedResult) {
        return "the next creation: " + again.detail;
      }
    }
    const std::string differs = OrdinaryShowOpenDiffers(Closing::Open);
    return differs.empty() ? std::string() : "the next ShowOpen: " + differs;
  } catch (const std::exception &error) {
    return std::string("the next ordinary call: ") + error.what();
  }
}

CaseOutcome FaultHost::Run(const FaultCase &fault) {
  CaseOutcome outcome{fault, Outcome::ErrorToHost, {}};
  const std::size_t point = points_.Find(fault.function);
  if (point == points_.Count()) {
    outcome.outcome = Outcome::NotReached;
    outcome.detail = "not a patched import";
    return outcome;
  }
  const auto arm = [&] { points_.Arm(point, fault.call, fault.mode); };
  // A leak counts when every repeat leaves the same again: the first failure of a kind may make
  // what the process keeps for good (a message's text, a cache).
  constexpr int kRepeats = 3;
  std::string growth;
  for (int round = 0; round < kRepeats; ++round) {
    const ProcessCensus before = ProcessCensus::Take();
    Attempt attempt;
    try {
      attempt = Attempted(arm);
    } catch (const std::exception &error) {
      points_.Disarm();
      attempt = {Outcome::LeftBroken, std::string("the harness's unarmed part failed: ") + error.what()};
    }
    if (round == 0) {
      if (points_.Failed() == 0) {
        outcome.outcome = Outcome::NotReached;
        return outcome;
      }
      outcome.outcome = attempt.outcome;
      outcome.detail = attempt.detail;
      if (!IsGood(attempt.outcome)) {
        return outcome;
      }
      const std::string next = NextOrdinaryCallDiffers();
      if (!next.empty()) {
        outcome.outcome = Outcome::LeftBroken;
        outcome.detail = attempt.detail + (attempt.detail.empty() ? "" : "; ") + next;
        return outcome;
      }
    }
    // Threads end and windows go a little after the call that ended them.
    ProcessCensus after = ProcessCensus::Take();
    for (int wait = 0; wait < 20 && !before.GrowthTo(after).empty(); ++wait) {
      PumpHostMessages(50);
      after = ProcessCensus::Take();
    }
    growth = before.GrowthTo(after);
    if (growth.empty() || scenario_ == Scenario::Creation) {
      break;
    }
  }
  if (!growth.empty() && scenario_ != Scenario::Creation) {
    if (points_.Releases(point)) {
      outcome.detail += (outcome.detail.empty() ? "" : "; ") + std::string("refused release left ") + growth;
    } else {
      outcome.outcome = Outcome::Leak;
      outcome.detail +=
          (outcome.detail.empty() ? "" : "; ") + growth + " on each of " + std::to_string(kRepeats) + " runs";
    }
  }
  return outcome;
}
