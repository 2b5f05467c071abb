#pragma once
// Interleaved comparisons for the benchmark programs: our code and its baseline run in turn (A, B,
// B, A, ...) for a number of rounds, each round gives one ratio, and the program reports the median
// ratio, so load from other work on a shared machine lands on both sides alike. Every unit of work
// returns a digest of what it produced; the two sides must agree, or the program fails.
//
// Flags: --rounds=N (default 11 unless the program asks for more), --min-time=SECONDS per side and round
// (default 0.05),
// --filter=TEXT (only the comparisons whose title holds TEXT), --side=ours|baseline (that side alone,
// for as many rounds, under a profiler: no ratio is printed).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <time.h>
#include <vector>

namespace bench
{

// One side of a comparison.
struct Side
{
    std::string name;
    // One unit of work; returns a digest of its result (bytes, pixels, counts).
    std::function<uint64_t()> run;
    // Runs before each unit and after it, outside the timed window (fixtures, clean-up).
    std::function<void()> prepare = {};
    std::function<void()> cleanup = {};
    // When set, the digest of what the last unit left (large outputs), taken outside the timed
    // window after each batch; run's own return value is then not compared.
    std::function<uint64_t()> check = {};
    // Runs before each batch of units, outside the timed window (a GL context made current).
    std::function<void()> enter = {};
};

struct Goal
{
    // Throughput figures print baseline time over ours (higher is better); time figures ours over
    // the baseline's (lower is better).
    bool throughput = false;
    double wall = 0; // target of the wall-time figure, 0 for none
    double cpu = 0;  // target of the main-thread CPU figure, 0 for none
    bool showCpu = true;
    // The CPU figure counts every thread of the process (workers, the loopback server) instead of
    // the calling thread only.
    bool processCpu = false;
};

struct Figures
{
    double wallRatio = 0; // ours over baseline, median of the rounds
    double cpuRatio = 0;
    double oursWall = 0, baseWall = 0, oursCpu = 0, baseCpu = 0; // seconds per unit, medians
    bool same = true;
    bool met = true;
};

// FNV-1a over bytes, for the digests of both sides.
inline uint64_t Digest(const void* data, size_t size, uint64_t h = 1469598103934665603ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A faster digest for large buffers: FNV over 8-byte words.
inline uint64_t WordDigest(const void* data, size_t size, uint64_t h = 1469598103934665603ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    return Digest(p + i, size - i, h);
}

inline double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Comparisons
{
public:
    // `rounds` is the default for --rounds: a program whose units are short and swing with the
    // machine's load asks for more, so that its median moves less from run to run.
    Comparisons(int argc, char** argv, int rounds = 11) : m_Rounds(rounds)
    {
        for (int i = 1; i < argc; ++i)
        {
            const char* a = argv[i];
            if (std::strncmp(a, "--rounds=", 9) == 0)
                m_Rounds = std::max(1, std::atoi(a + 9));
            else if (std::strncmp(a, "--min-time=", 11) == 0)
                m_MinSeconds = std::max(0.0, std::atof(a + 11));
            else if (std::strncmp(a, "--filter=", 9) == 0)
                m_Filter = a + 9;
            else if (std::strcmp(a, "--side=ours") == 0)
                m_Only = 1;
            else if (std::strcmp(a, "--side=baseline") == 0)
                m_Only = 2;
            else
                std::fprintf(stderr,
                             "unknown flag %s (--rounds=N --min-time=S --filter=TEXT --side=ours|baseline)\n",
                             a);
        }
    }

    int Rounds() const { return m_Rounds; }
    bool Wanted(const std::string& title) const
    {
        return m_Filter.empty() || title.find(m_Filter) != std::string::npos;
    }

    Figures Compare(const std::string& title, const Side& ours, const Side& baseline, const Goal& goal = {})
    {
        Figures f;
        if (!Wanted(title))
            return f;
        std::printf("== %s\n", title.c_str());
        m_ProcessCpu = goal.processCpu;
        const char* cpuName = goal.processCpu ? "process CPU" : "main-thread CPU";
        std::fflush(stdout);
        if (m_Only)
            return RunAlone(m_Only == 1 ? ours : baseline);
        // Two untimed units each: the first warms caches (and builds what is built on first use),
        // the second gives the units per batch.
        uint64_t oursDigest = 0, baseDigest = 0;
        Run(ours, 1, &oursDigest);
        Run(baseline, 1, &baseDigest);
        const Sample warmOurs = Run(ours, 1, &oursDigest);
        const Sample warmBase = Run(baseline, 1, &baseDigest);
        f.same = oursDigest == baseDigest;
        const int oursUnits = Units(warmOurs.wall);
        const int baseUnits = Units(warmBase.wall);
        std::vector<double> wallRatios, cpuRatios, oursWall, baseWall, oursCpu, baseCpu;
        for (int round = 0; round < m_Rounds; ++round)
        {
            Sample a, b;
            uint64_t da = oursDigest, db = baseDigest;
            if (round % 2 == 0)
                a = Run(ours, oursUnits, &da), b = Run(baseline, baseUnits, &db);
            else
                b = Run(baseline, baseUnits, &db), a = Run(ours, oursUnits, &da);
            if (da != oursDigest || db != baseDigest)
            {
                f.same = false;
                std::printf("  round %d: %s result changed (%016" PRIx64 " after %016" PRIx64 ")\n",
                            round + 1, da != oursDigest ? "our" : "the baseline's",
                            da != oursDigest ? da : db, da != oursDigest ? oursDigest : baseDigest);
            }
            oursWall.push_back(a.wall);
            baseWall.push_back(b.wall);
            oursCpu.push_back(a.cpu);
            baseCpu.push_back(b.cpu);
            wallRatios.push_back(b.wall > 0 ? a.wall / b.wall : 0);
            cpuRatios.push_back(b.cpu > 0 ? a.cpu / b.cpu : 0);
        }
        f.wallRatio = Median(wallRatios);
        f.cpuRatio = Median(cpuRatios);
        f.oursWall = Median(oursWall);
        f.baseWall = Median(baseWall);
        f.oursCpu = Median(oursCpu);
        f.baseCpu = Median(baseCpu);

        PrintSide("ours", ours.name, f.oursWall, f.oursCpu, oursUnits, goal.showCpu ? cpuName : nullptr);
        PrintSide("baseline", baseline.name, f.baseWall, f.baseCpu, baseUnits,
                  goal.showCpu ? cpuName : nullptr);
        const double shown = Shown(f.wallRatio, goal.throughput);
        const auto [lo, hi] = Range(wallRatios, goal.throughput);
        std::printf("  %s ours/baseline, median of %d interleaved rounds: %.3f [%.3f .. %.3f]",
                    goal.throughput ? "throughput" : "wall time", m_Rounds, shown, lo, hi);
        if (goal.wall > 0)
        {
            const bool met = goal.throughput ? shown >= goal.wall : shown <= goal.wall;
            f.met = f.met && met;
            std::printf("  target %s %.2f: %s", goal.throughput ? ">=" : "<=", goal.wall,
                        met ? "met" : "MISSED");
        }
        std::printf("\n");
        if (goal.showCpu)
        {
            const auto [clo, chi] = Range(cpuRatios, false);
            std::printf("  %s ours/baseline, median: %.3f [%.3f .. %.3f]", cpuName, f.cpuRatio, clo, chi);
            if (goal.cpu > 0)
            {
                const bool met = f.cpuRatio <= goal.cpu;
                f.met = f.met && met;
                std::printf("  target <= %.2f: %s", goal.cpu, met ? "met" : "MISSED");
            }
            std::printf("\n");
        }
        if (f.same)
            std::printf("  results: the same on both sides (digest %016" PRIx64 ")\n", oursDigest);
        else
        {
            std::printf("  RESULTS DIFFER: ours %016" PRIx64 ", baseline %016" PRIx64 "\n", oursDigest,
                        baseDigest);
            m_Failed = true;
        }
        std::fflush(stdout);
        return f;
    }

    // Marks the run failed with a message (a check outside the comparisons).
    void Fail(const std::string& why)
    {
        std::printf("FAILED: %s\n", why.c_str());
        m_Failed = true;
    }

    // Nonzero when any result differed from its baseline's.
    int ExitCode() const { return m_Failed ? 1 : 0; }

private:
    struct Sample
    {
        double wall = 0; // seconds per unit
        double cpu = 0;
    };

    using Clock = std::chrono::steady_clock;

    Sample Run(const Side& side, int units, uint64_t* digest) const
    {
        const clockid_t clock = m_ProcessCpu ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID;
        double wall = 0, cpu = 0;
        if (side.enter)
            side.enter();
        if (!side.prepare && !side.cleanup)
        {
            const double c0 = CpuSeconds(clock);
            const auto t0 = Clock::now();
            for (int i = 0; i < units; ++i)
                *digest = Checked(side.run(), *digest, i == 0);
            wall = std::chrono::duration<double>(Clock::now() - t0).count();
            cpu = CpuSeconds(clock) - c0;
            if (side.check)
                *digest = side.check();
        }
        else
            for (int i = 0; i < units; ++i)
            {
                if (side.prepare)
                    side.prepare();
                const double c0 = CpuSeconds(clock);
                const auto t0 = Clock::now();
                const uint64_t d = side.run();
                wall += std::chrono::duration<double>(Clock::now() - t0).count();
                cpu += CpuSeconds(clock) - c0;
                *digest = side.check ? side.check() : Checked(d, *digest, i == 0);
                if (side.cleanup)
                    side.cleanup();
            }
        return {wall / units, cpu / units};
    }

    Figures RunAlone(const Side& side)
    {
        uint64_t digest = 0;
        Run(side, 1, &digest);
        const int units = Units(Run(side, 1, &digest).wall);
        std::vector<double> wall;
        for (int round = 0; round < m_Rounds; ++round)
            wall.push_back(Run(side, units, &digest).wall);
        PrintSide("alone", side.name, Median(wall), 0, units, nullptr);
        return {};
    }

    // Keeps the first digest of a batch; a later unit that differs spoils it for the caller's check.
    static uint64_t Checked(uint64_t got, uint64_t previous, bool first)
    {
        return first || got == previous ? got : got ^ 0x5bd1e995u;
    }

    int Units(double seconds) const
    {
        if (seconds <= 0)
            return 1000;
        return static_cast<int>(std::clamp(std::ceil(m_MinSeconds / seconds), 1.0, 1e7));
    }

    static double Median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    static double Shown(double timeRatio, bool throughput)
    {
        return throughput ? (timeRatio > 0 ? 1 / timeRatio : 0) : timeRatio;
    }

    static std::pair<double, double> Range(const std::vector<double>& ratios, bool throughput)
    {
        if (ratios.empty())
            return {0, 0};
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        return throughput ? std::pair{Shown(*hi, true), Shown(*lo, true)} : std::pair{*lo, *hi};
    }

    static void PrintSide(const char* which, const std::string& name, double wall, double cpu, int units,
                          const char* cpuName)
    {
        std::printf("  %-8s %-58s %s", which, name.c_str(), Duration(wall).c_str());
        if (cpuName)
            std::printf("  %s %s", cpuName, Duration(cpu).c_str());
        std::printf("  (%d per round)\n", units);
    }

    static std::string Duration(double seconds)
    {
        char text[32];
        if (seconds >= 1)
            std::snprintf(text, sizeof text, "%9.3f s ", seconds);
        else if (seconds >= 1e-3)
            std::snprintf(text, sizeof text, "%9.3f ms", seconds * 1e3);
        else
            std::snprintf(text, sizeof text, "%9.3f us", seconds * 1e6);
        return text;
    }

    int m_Rounds;
    double m_MinSeconds = 0.05;
    std::string m_Filter;
    bool m_Failed = false;
    bool m_ProcessCpu = false;
    int m_Only = 0; // 1: ours alone, 2: the baseline alone
};

} // namespace bench
