#pragma once

// CheckWin32 lives in win/ with the other error helpers.
#include "win/hresult.h"
