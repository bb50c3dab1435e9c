#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The console report, followed by the ratio of the times per iteration of the two benchmarks
// that the program compares: "BM_Ours / BM_Theirs = 0.32".
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string ours, std::string theirs)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) // colours only on a terminal
        , m_ours(std::move(ours))
        , m_theirs(std::move(theirs))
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
        const auto ours = m_timePerIteration.find(m_ours);
        const auto theirs = m_timePerIteration.find(m_theirs);
        if (ours != m_timePerIteration.end() && theirs != m_timePerIteration.end() && theirs->second > 0)
            GetOutputStream() << "time per iteration, " << m_ours << " / " << m_theirs << " = "
                              << ours->second / theirs->second << "\n";
    }

private:
    std::string m_ours;
    std::string m_theirs;
    std::map<std::string, double> m_timePerIteration;
};
