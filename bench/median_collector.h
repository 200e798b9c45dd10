#pragma once
// A console reporter that also keeps the median of every benchmark's repetitions, in
// seconds or the benchmark's unit as reported, for the summary line that each bench
// prints last: by function name ("BM_ReadFiles") and, for benchmarks with arguments,
// by the argument text ("0", "100").
#include <benchmark/benchmark.h>

#include <map>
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
  std::map<std::string, double> times;
  std::map<std::string, double> byArgs;
};
