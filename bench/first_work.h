// The first piece of a benchmark's work in a fresh process, timed beside the steady figure. The
// benchmarks time their work once it is steady (applied twice first, untimed), but a user's first
// apply in a new session also pays for the pages it is the first to touch and the heap it grows,
// which at 100,000 paths can make it several times as long: each benchmark reports that too.
#pragma once

#include <time.h>

#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kaleidon::bench {

// The CPU time of the whole process in milliseconds, the kernel's share (page faults) included.
inline double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct FirstWorkTime {
  bool done = false;
  std::string key;  // the benchmark whose work it was
  double ms = 0;
};
inline FirstWorkTime& FirstWorkInProcess() {
  static FirstWorkTime first;
  return first;
}

// Runs `work` (a benchmark's untimed work before its loop) and answers what it answers. The first
// work a process runs is timed, and every run of the benchmark that ran it (`key`: its name and
// arguments, or what tells it from the other benchmarks of the program) reports that time as
// "first_ms". scripts/bench runs each benchmark in a process of its own, so each reports its own.
template <class Work>
decltype(auto) FirstWork(benchmark::State& state, const std::string& key, Work&& work) {
  FirstWorkTime& first = FirstWorkInProcess();
  const bool timed = !std::exchange(first.done, true);
  const double start = ProcessCpuMs();
  const auto report = [&] {
    if (timed) first = {true, key, ProcessCpuMs() - start};
    if (first.key == key) state.counters["first_ms"] = first.ms;
  };
  if constexpr (std::is_void_v<decltype(std::forward<Work>(work)())>) {
    std::forward<Work>(work)();
    report();
  } else {
    decltype(auto) result = std::forward<Work>(work)();
    report();
    return result;
  }
}

// The key of a benchmark's work from what calls it: the call's own type (a lambda's, one for each
// place in the source) and the benchmark's size.
template <class Work>
std::string WorkKey(const benchmark::State& state, const Work&, const std::string& more = "") {
  return std::string(typeid(Work).name()) + "/" + std::to_string(state.range(0)) + more;
}
// The same for a benchmark without a size.
template <class Work>
std::string WorkKey(const Work&, const std::string& more = "") {
  return std::string(typeid(Work).name()) + more;
}

}  // namespace kaleidon::bench
