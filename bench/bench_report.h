// Figures are printed one per line so a script can read them:
//   bench <name>: <value> <unit>[ ratio <r> to <reference>]
// and a figure that could not be measured as
//   bench <name>: not measured: <reason>
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zelbench {

// scripts/bench <prefix> passes the prefix in ZEL_BENCH_FILTER.
inline bool wanted(const char* name) {
  const char* f = std::getenv("ZEL_BENCH_FILTER");
  return !f || !*f || std::strncmp(name, f, std::strlen(f)) == 0;
}

inline void report(const char* name, double value, const char* unit) {
  std::printf("bench %s: %.3f %s\n", name, value, unit);
  std::fflush(stdout);
}

inline void report(const char* name, double value, const char* unit, double ratio, const char* ref) {
  std::printf("bench %s: %.3f %s ratio %.3f to %s\n", name, value, unit, ratio, ref);
  std::fflush(stdout);
}

// A figure whose inputs are missing still gets its line, so that a missing
// figure is never silent. Returns the bench's exit status.
inline int missing(const char* name, const std::string& reason) {
  std::printf("bench %s: not measured: %s\n", name, reason.c_str());
  std::fflush(stdout);
  return 1;
}

// Wall time of the best of three runs, in seconds; `setup` runs before
// each and is left out of it.
template <typename F, typename S>
double bestSeconds(F&& f, S&& setup) {
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    setup();
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  return best;
}

template <typename F>
double bestSeconds(F&& f) {
  return bestSeconds(f, [] {});
}

inline double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The middle value (the upper one of the two for an even count); 0 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace zelbench
