#pragma once

class CDirectX;

namespace QZ2D {

/// A software driver compiles a draw's code for each blend and each kind of picture at the first draw with them. A
/// layer captured into its atlas keeps the largest alpha, as a screen's draws do, and its picture's sides are seldom
/// powers of two; while the screens are not drawn, a scene's first capture would wait for that code in one of its
/// frames. This draws such a picture into a small target once. Main thread only, once the engine has its shaders.
void DrawLayerStateOnce(CDirectX& context);

}  // namespace QZ2D
