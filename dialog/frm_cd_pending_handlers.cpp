// The handlers of opening, navigation and closing, still empty.
#include "dialog/frm_cd.h"

void frmCD::Form_Load() {}
void frmCD::Form_QueryUnload(int & /*Cancel*/, int /*UnloadMode*/) {}
void frmCD::Form_Unload(int & /*Cancel*/) {}
void frmCD::cboFilter_Click() {}
void frmCD::cboPath_Click() {}
void frmCD::cmdBack_Click() {}
void frmCD::cmdOpen_Click() {}
void frmCD::cmdCanc_Click() {}
void frmCD::LV_ItemClick(ListItem /*Item*/) {}
void frmCD::LV_MouseDown(int /*Button*/, int /*Shift*/, float /*x*/, float /*y*/) {}
void frmCD::LV_DblClick() {}
