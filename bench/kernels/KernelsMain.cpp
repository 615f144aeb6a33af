// taskary_kernels: micro-benchmarks of the library's inner loops. Each file
// of this folder registers the kernels of one unit of the library.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
