// ShowOpen: the dialog, shown modally on the host's thread.
#include "control/com_error.h"
#include "control/dialog_settings.h"
#include "control/keep_alive.h"
#include "control/norm_dialog.h"
#include "dialog/frm_cd.h"
#include "helpers/system_paths.h"

#include <memory>
#include <string>

STDMETHODIMP NormDialog::ShowOpen() noexcept {
  const KeepAlive keepAlive(static_cast<_NormDialog *>(this));
  return GuardedCall([&] {
    DialogSettings &settings = *settings_;
    // A host timer or event running inside the dialog's own message loop must not start a second
    // modal loop on the same window.
    if (settings.DialogForm && settings.DialogForm->IsLoaded()) {
      return ReportError(E_UNEXPECTED, L"The dialog is already open on this thread");
    }
    // Each dialog starts with no results: Open appends to FileNames, and nothing else would ever
    // clear Cancelled.
    settings.ResetResults();
    // The folder as the system spells it: on a case-sensitive file system another spelling would
    // name another folder, or none.
    if (settings.InitDir.empty()) {
      settings.InitDir = CurrentFolder();
    }
    if (!settings.DialogForm) {
      settings.DialogForm = std::make_shared<frmCD>(settings_);
    }
    // The window empties DialogForm when it unloads; this reference keeps it alive to the end.
    const std::shared_ptr<Form> dialog = settings.DialogForm;
    try {
      dialog->ShowModal();
    } catch (...) {
      // A handler failed inside the dialog: the next ShowOpen starts over with a new window.
      if (settings.DialogForm == dialog) {
        settings.DialogForm.reset();
      }
      throw;
    }
    return S_OK;
  });
}
