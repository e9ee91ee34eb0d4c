#pragma once
// The reporter of every benchmark program: prints as usual and keeps each benchmark's best time per
// iteration, from which the programs work out their RATIO lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace jexbench {

class BestTimes : public benchmark::ConsoleReporter {
  public:
    // Colours only on a terminal, so that the RATIO lines read cleanly when piped.
    BestTimes() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0) continue;
            double t = r.cpu_accumulated_time / static_cast<double>(r.iterations);
            auto [it, fresh] = best.try_emplace(r.run_name.function_name, t);
            if (!fresh && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> best;
    // The best time per iteration of BM_<name>, or 0 when it did not run.
    double Best(const std::string& name) const {
        auto it = best.find("BM_" + name);
        return it == best.end() ? 0.0 : it->second;
    }
};

// benchmark::Initialize with the repetitions of the two sides of each comparison interleaved in
// random order, so that a burst of load from another process lands on both sides alike.
inline void InitializeInterleaved(int& argc, char**& argv) {
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
}

}  // namespace jexbench
