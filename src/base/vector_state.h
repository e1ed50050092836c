#pragma once
// The vector registers' upper halves, cleared before SSE arithmetic.
//
// Our arithmetic is compiled as plain SSE. Code that runs before us may leave the upper halves
// of the AVX registers dirty without clearing them: linking the browser engine's library
// (Qt6WebEngineCore) does so before main() runs. While they are dirty, processors with AVX
// (this project's Xeon among them) make every SSE instruction merge with, and so wait on, those
// upper halves: the summit geometry and the sun's position then run 15 times slower than in the
// benchmarks. A thread starts with its creator's register state, so the state is cleared at the
// top of main(), at the start of every worker thread, and at the start of every long
// computation (something running on the same thread between our calls may dirty it again).
// Clearing changes no value: results stay bit for bit the same.

namespace tovenka {

// vzeroupper where the processor has AVX; nothing elsewhere. Costs a few cycles.
void ClearUpperVectorState();

}  // namespace tovenka
