// Side-by-side timing of our code and a reference doing the same work, on Google Benchmark.
// Every pair runs in rounds (ours, reference, next pair...), so that a change of the machine's load
// hits both sides alike; each figure is the median of the rounds. The result goes to stdout as
//     BENCH<TAB>name<TAB>ours<TAB>reference<TAB>unit<TAB>ratio
// with the figures as rates (higher is better); everything else goes to stderr.
#ifndef PAV_TESTING_BENCH_PAIRS_H
#define PAV_TESTING_BENCH_PAIRS_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pav::bench {

// Stops the program when a pair does not produce the same result.
inline void require(bool same, std::string const& what) {
    if (same) return;
    std::fprintf(stderr, "bench: results differ: %s\n", what.c_str());
    std::exit(2);
}

class Pairs {
public:
    using Body = std::function<void(benchmark::State&)>;

    // work: units done by one iteration of either body (bytes, rows, messages...); unit names the rate.
    void add(std::string const& name, double work, std::string const& unit, Body ours, Body reference) {
        m_pairs.push_back({name, work, unit});
        benchmark::RegisterBenchmark((name + "/ours").c_str(), ours)->MinTime(m_minTime);
        benchmark::RegisterBenchmark((name + "/reference").c_str(), reference)->MinTime(m_minTime);
    }

    // Runs every pair the given number of rounds and prints the table lines; the exit status.
    int run(int argc, char** argv, int rounds = 7) {
        benchmark::Initialize(&argc, argv);
        Collector collector;
        for (int round = 0; round < rounds; ++round) {
            std::fprintf(stderr, "bench: round %d of %d\n", round + 1, rounds);
            benchmark::RunSpecifiedBenchmarks(&collector);
        }
        if (collector.failed) return 1;
        for (auto const& pair : m_pairs) {
            double ours = median(collector.seconds[pair.name + "/ours"]);
            double reference = median(collector.seconds[pair.name + "/reference"]);
            if (ours <= 0 || reference <= 0) continue;
            double oursRate = pair.work / ours;
            double referenceRate = pair.work / reference;
            std::printf("BENCH\t%s\t%.4g\t%.4g\t%s\t%.2f\n", pair.name.c_str(), oursRate, referenceRate,
                        pair.unit.c_str(), oursRate / referenceRate);
        }
        std::fflush(stdout);
        return 0;
    }

    void setMinTime(double seconds) { m_minTime = seconds; }

private:
    struct Pair {
        std::string name;
        double work;
        std::string unit;
    };

    // Seconds per iteration of every run, by benchmark name.
    struct Collector : benchmark::BenchmarkReporter {
        bool ReportContext(Context const&) override { return true; }
        void ReportRuns(std::vector<Run> const& runs) override {
            for (auto const& run : runs) {
                if (run.error_occurred) {
                    std::fprintf(stderr, "bench: %s failed: %s\n", run.benchmark_name().c_str(),
                                 run.error_message.c_str());
                    failed = true;
                    continue;
                }
                if (run.iterations == 0) continue;
                double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
                seconds[run.run_name.function_name].push_back(perIteration);
                std::fprintf(stderr, "  %-48s %12.3f us\n", run.benchmark_name().c_str(), perIteration * 1e6);
            }
        }
        std::map<std::string, std::vector<double>> seconds;
        bool failed = false;
    };

    static double median(std::vector<double> values) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::vector<Pair> m_pairs;
    double m_minTime = 0.1;
};

}  // namespace pav::bench

#endif
