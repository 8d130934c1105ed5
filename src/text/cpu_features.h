// The one processor check behind every vector path of the module. The
// vector code is compiled for AVX2 together with BMI1 and BMI2, which every
// processor with AVX2 has; other processors take the plain paths.
#pragma once

namespace wr745n {

// Asked at every use and never cached: the answer is a load from the
// feature table that the runtime fills in while the module loads, and a
// one-time step of our own would be one more thing that a host's fork()
// could copy half done.
inline bool CpuHasAvx2() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
           __builtin_cpu_supports("bmi2") != 0;
#else
    return false;
#endif
}

}  // namespace wr745n
