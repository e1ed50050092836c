#include "base/vector_state.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace tovenka {
namespace {

// Only this function is compiled for AVX; it runs only where the processor has it.
__attribute__((target("avx"))) void ZeroUpperHalves() { _mm256_zeroupper(); }

bool ProcessorHasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

const bool processorHasAvx = ProcessorHasAvx();

}  // namespace

void ClearUpperVectorState() {
    if (processorHasAvx) ZeroUpperHalves();
}

}  // namespace tovenka

#else

namespace tovenka {

void ClearUpperVectorState() {}

}  // namespace tovenka

#endif
