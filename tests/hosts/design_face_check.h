#pragma once

#include <windows.h>

#include <unknwn.h>

#include <functional>

// Draws the control with OleDraw into a 32 x 32 memory DC and checks the characteristic pixels of
// its design-time face: the light cyan margin, the black outline, the light cyan highlight, the
// blue-violet face with its black window glyph, and the navy shadow. Reports through GoogleTest.
void ExpectDesignFace(IUnknown *control);

// The same check of a face that `draw` puts into the canvas (a 32 x 32 memory DC) at `bounds`.
void ExpectDesignFaceDrawnBy(const std::function<HRESULT(HDC dc, const RECT &bounds)> &draw);
