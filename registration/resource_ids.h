#pragma once

// Resource numbers of Vostrel.ocx.
#define IDB_TOOLBOX 30000     // the toolbox bitmap named by the ToolboxBitmap32 registration
#define IDB_DESIGN_FACE 30001 // the control's picture in a host's designer
