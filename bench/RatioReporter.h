#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The console report, followed by the ratio of the times per iteration of each pair of
// benchmarks that the program compares: "BM_Ours / BM_Theirs = 0.32".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    using Pair = std::pair<std::string, std::string>;

    RatioReporter(std::initializer_list<Pair> pairs)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) // colours only on a terminal
        , m_pairs(std::move(pairs))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_timePerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [ourName, theirName] : m_pairs) {
            const auto ours = m_timePerIteration.find(ourName);
            const auto theirs = m_timePerIteration.find(theirName);
            if (ours != m_timePerIteration.end() && theirs != m_timePerIteration.end() && theirs->second > 0)
                GetOutputStream() << "time per iteration, " << ourName << " / " << theirName << " = "
                                  << ours->second / theirs->second << "\n";
        }
    }

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_timePerIteration;
};
