#pragma once
// What the program settles before it creates its QApplication. The tests and the benchmarks that
// start the window call it too, so that they run the window the way the program does.

namespace tovenka {

// Clears the vector registers' dirty upper halves the browser engine's library leaves behind
// (see base/vector_state.h), lets the embedded browsers share OpenGL contexts, and has Qt Quick
// (which draws the browser views) render in software, so that the window is composed without
// OpenGL: with OpenGL, every repaint of the window, a mouse move over the sun track among them,
// sends the whole window through the software OpenGL rasterizer.
void PrepareApplication();

}  // namespace tovenka
