#pragma once
// The host that the fault cases run in: its apartment, its form, a real folder, the component
// file loaded with its imports routed (fault_points.h), and one scenario it runs again and
// again, unarmed to learn what an ordinary run gives, armed for each case.

#include "tests/faults/dialog_drive.h"
#include "tests/faults/fault_cases.h"
#include "tests/faults/process_census.h"
#include "tests/faults/registration_state.h"
#include "tests/hosts/host_window.h"
#include "tests/hosts/message_box_watcher.h"
#include "tests/hosts/ocx_module.h"
#include "tests/support/com_support.h"
#include "tests/support/temp_folder.h"

#include <functional>
#include <string>
#include <vector>

class FaultHost {
public:
  // `attempting` is called before each run of the call under test (a case runs it up to three
  // times, and the next ordinary call after), for a deadline per run.
  FaultHost(Scenario scenario, std::function<void()> attempting);
  FaultHost(const FaultHost &) = delete;
  FaultHost &operator=(const FaultHost &) = delete;

  FaultPoints &Points() { return points_; }

  // Learns what an ordinary run of the scenario gives; empty when it went as it must, else what
  // went wrong (the harness cannot judge cases then).
  std::string Prepare();
  // The calls of each patched function during one ordinary run.
  std::vector<long> CountCalls();
  // One case: the failure armed around the call under test, then the checks.
  CaseOutcome Run(const FaultCase &fault);
  // What the next ordinary call of the scenario gives that an ordinary run does not (the
  // registry as a fresh registration writes it, a control that shows the dialog right); empty
  // when nothing.
  std::string NextOrdinaryCallDiffers();

private:
  struct Attempt {
    Outcome outcome = Outcome::ErrorToHost;
    std::string detail;
  };
  // The call under test with `arm` run just before it and the failure disarmed after it.
  Attempt Attempted(const std::function<void()> &arm);
  Attempt CreationAttempt(const std::function<void()> &arm);
  Attempt ShowOpenAttempt(const std::function<void()> &arm);
  Attempt RegistrationAttempt(const std::function<void()> &arm);
  std::string OrdinaryShowOpenDiffers(Closing closing);
  Closing ClosingOf() const;

  Scenario scenario_;
  std::function<void()> attempting_;
  ComApartment apartment_;
  HostWindow hostForm_{L"Fault host"};
  MessageBoxWatcher boxes_;
  TempFolder folder_;
  OcxModule ocx_;
  FaultPoints &points_;
  // What an ordinary run gave.
  std::vector<std::wstring> listed_;
  std::vector<std::wstring> files_;
  RegistrationState unregistered_;
  RegistrationState registered_;
};
