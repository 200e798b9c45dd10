#pragma once
// A console reporter that also keeps the median of every benchmark's repetitions, in
// seconds or the benchmark's unit as reported, for the summary line that each bench
// prints last: by function name ("BM_ReadFiles") and, for benchmarks with arguments,
// by the argument text ("0", "100").
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Aggregate || r.aggregate_name != "median")
        continue;
      times[r.run_name.function_name] = r.GetAdjustedRealTime();
      if (!r.run_name.args.empty()) byArgs[r.run_name.args] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median of `a` over the median of `b`, by function name (timeRatio) or by
  // argument text (argRatio); nothing when either has no median or b's is 0 or less.
  std::optional<double> timeRatio(const std::string& a, const std::string& b) const {
    return ratio(times, a, b);
  }
  std::optional<double> argRatio(const std::string& a, const std::string& b) const {
    return ratio(byArgs, a, b);
  }

  std::map<std::string, double> times;
  std::map<std::string, double> byArgs;

 private:
  static std::optional<double> ratio(const std::map<std::string, double>& medians,
                                     const std::string& a, const std::string& b) {
    const auto ia = medians.find(a), ib = medians.find(b);
    if (ia == medians.end() || ib == medians.end() || ib->second <= 0) return std::nullopt;
    return ia->second / ib->second;
  }
};
