#include "control/com_error.h"
#include "control/norm_dialog.h"

STDMETHODIMP NormDialog::ShowOpen() { return ReportError(E_NOTIMPL, L"The dialog is not available yet"); }
