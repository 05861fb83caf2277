#pragma once

class CDirectX;

namespace QZ2D {

/// A software driver compiles a draw's code for each blend, each kind of picture and each kind of target at the first
/// draw with them. A layer captured into its atlas keeps the largest alpha, as a screen's draws do, and its picture's
/// sides are seldom powers of two, where a font set's chips' are; while the screens are not drawn, a scene's first
/// capture would wait for that code in one of its frames, and drawn, a scene's first drawn frame would. This draws such
/// pictures with the blends that scenes draw most into small targets of both formats once, and a layer's mask with
/// what it masks into a screen's target with a stencil. Main thread only, once the engine has its shaders.
void DrawLayerStateOnce(CDirectX& context);

}  // namespace QZ2D
