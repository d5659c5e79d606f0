#pragma once
// The bench programs' command lines: their own flags ("--steps N"), each once and checked, and
// Google Benchmark's "--benchmark_..." flags, which the library reads. Anything else, or a bad value,
// is "PROGRAM: error: ..." and status 2 (header only: every source here is a program of its own).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/DecimalText.h"

namespace bench {

/// A flag of the program's own with a whole number from lo to hi, or a text when number is null.
struct Flag {
  const char* name;
  long lo = 0, hi = 0;
  long* number = nullptr;
  std::string* text = nullptr;
  bool* given = nullptr;
};

inline int Refuse(const char* program, const std::string& why) {
  std::fprintf(stderr, "%s: error: %s\n", program, why.c_str());
  return 2;
}

// Google Benchmark loops for ever on a minimum time that is not a positive number.
inline bool GoodBenchmarkFlag(std::string_view a) {
  constexpr std::string_view kMinTime = "--benchmark_min_time=";
  if (a.substr(0, kMinTime.size()) != kMinTime) return true;
  std::string_view v = a.substr(kMinTime.size());
  if (!v.empty() && (v.back() == 's' || v.back() == 'x')) v.remove_suffix(1);
  double t = 0.0;
  return platform::ParseDecimal(v, t) && t > 0.0 && t <= 1e6;
}

/// Reads the program's own flags; returns 0, or 2 after printing what was wrong.
inline int ReadFlags(const char* program, int argc, char** argv, std::initializer_list<Flag> flags) {
  std::set<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--benchmark_", 0) == 0) {
      if (!GoodBenchmarkFlag(a)) return Refuse(program, "bad value in '" + a + "' (a positive number of seconds)");
      continue;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : flags)
      if (a == f.name) flag = &f;
    if (!flag) return Refuse(program, "unknown argument '" + a + "'");
    if (!seen.insert(a).second) return Refuse(program, a + " is given twice");
    if (i + 1 >= argc || std::string_view(argv[i + 1]).rfind("--", 0) == 0) return Refuse(program, a + " needs a value");
    const std::string v = argv[++i];
    if (flag->given) *flag->given = true;
    if (!flag->number) {
      if (v.empty()) return Refuse(program, a + " needs a value");
      *flag->text = v;
      continue;
    }
    long n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || n < flag->lo || n > flag->hi)
      return Refuse(program, a + " must be a whole number from " + std::to_string(flag->lo) + " to " +
                                 std::to_string(flag->hi) + ", not '" + v + "'");
    *flag->number = n;
  }
  return 0;
}

/// Runs the registered benchmarks with Google Benchmark's own flags.
inline int RunBenchmarks(const char* program, int argc, char** argv) {
  if (const int bad = ReadFlags(program, argc, argv, {})) return bad;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  // None run when the filter matches none or is no regular expression (the library says which).
  const std::size_t ran = benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return ran > 0 ? 0 : Refuse(program, "no benchmark ran (see --benchmark_filter)");
}

}  // namespace bench
