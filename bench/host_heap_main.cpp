// The main of the benchmark programs that drive the host: they run in the heap kaleidon-host runs
// in. In glibc's default heap, a step that frees a large document's points and makes them again
// gives the top of the heap back to the system and faults it in afresh, which made fractalize over
// 10,000 paths four times its cost in the host.
#include <benchmark/benchmark.h>

#include "platform/host/app.h"

int main(int argc, char** argv) {
  host::tuneTheHeapForLargeDocuments(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
