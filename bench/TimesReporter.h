#pragma once
// A console reporter that also keeps each benchmark's real time per iteration, so a program can print
// its ratios against the baseline of the same run once everything has run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench
{

class TimesReporter : public benchmark::ConsoleReporter
{
public:
    enum class Keep
    {
        Iterations, // every plain run, by its full name
        Medians,    // the median of repeated runs, by the benchmark's function name
    };

    explicit TimesReporter(Keep keep = Keep::Iterations) : m_Keep(keep) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (m_Keep == Keep::Iterations && run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                !run.error_occurred)
                m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
            else if (m_Keep == Keep::Medians && run.run_type == Run::RT_Aggregate &&
                     run.aggregate_name == "median")
                m_Times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    // The time of `a` over the time of `b`, or a negative value when either did not run.
    double Ratio(const std::string& a, const std::string& b) const
    {
        const auto x = m_Times.find(a);
        const auto y = m_Times.find(b);
        if (x == m_Times.end() || y == m_Times.end() || y->second <= 0)
            return -1;
        return x->second / y->second;
    }

private:
    Keep m_Keep;
    std::map<std::string, double> m_Times;
};

} // namespace bench
