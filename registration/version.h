#pragma once

// The version of NormDialog: the component's version record and the installer packages both take
// it from here. The record's texts keep the form "major.minor" with two minor digits.
#define NORMDIALOG_VERSION_MAJOR 1
#define NORMDIALOG_VERSION_MINOR 0
#define NORMDIALOG_VERSION_PATCH 0
#define NORMDIALOG_VERSION_TEXT "1.00"
