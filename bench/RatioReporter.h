#pragma once

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The report the command line asks for (--benchmark_format and the rest), followed by the ratio of
// the times per iteration of each pair of benchmarks that the program compares: "BM_Ours /
// BM_Theirs = RATIO". The ratios follow the console report; after a report in another format they
// go to standard error, so that standard output stays that format alone.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
    using Pair = std::pair<std::string, std::string>;

    RatioReporter(std::initializer_list<Pair> pairs)
        : m_display(benchmark::CreateDefaultDisplayReporter())
        , m_pairs(pairs)
    {
    }

    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        m_display->ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_timePerIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        m_display->Finalize();
        const bool console = dynamic_cast<benchmark::ConsoleReporter*>(m_display.get()) != nullptr;
        std::ostream& out = console ? m_display->GetOutputStream() : m_display->GetErrorStream();
        for (const auto& [ourName, theirName] : m_pairs) {
            const auto ours = m_timePerIteration.find(ourName);
            const auto theirs = m_timePerIteration.find(theirName);
            if (ours != m_timePerIteration.end() && theirs != m_timePerIteration.end() && theirs->second > 0)
                out << "time per iteration, " << ourName << " / " << theirName << " = "
                    << ours->second / theirs->second << "\n";
        }
    }

private:
    const std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    const std::vector<Pair> m_pairs;
    std::map<std::string, double> m_timePerIteration;
};
