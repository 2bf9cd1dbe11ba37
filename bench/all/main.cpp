// bench_all: every performance figure of tarv with its target, measured on
// this machine in one run. Usage:
//   bench_all [--tarv PATH] [--only 1,2,...] [--idle-seconds N] [--samples N]
//             [--rebuild-runs N] [--command-runs N] [--share-load-seconds N]
// Sections: 1 idle wait, 2 bytes per keystroke, 3 keystroke to screen,
// 4 insert and purge, 5 command-line update against dd, 6 peak memory,
// 7 a key against the echo program, 8 system calls per key, 9 the slow
// share (also --only share).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/all/bench_options.h"
#include "bench/all/report.h"
#include "bench/all/sections.h"

namespace {

using tarv_bench::BenchOptions;

void Usage() {
    std::fprintf(stderr,
                 "usage: bench_all [--tarv PATH] [--only 1,2,...] [--idle-seconds N]\n"
                 "                 [--samples N] [--rebuild-runs N] [--command-runs N]\n"
                 "                 [--share-load-seconds N]\n");
    std::exit(2);
}

// A whole number of at least 1, or the usage.
int Count(const char* text) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 100000)
        Usage();
    return static_cast<int>(value);
}

BenchOptions ReadOptions(int argc, char** argv) {
    BenchOptions options;
    options.Tarv = TARV_BINARY;
    options.Echo = ECHO_BINARY;
    options.Floor = SHARE_FLOOR_BINARY;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc)
            Usage();
        const char* value = argv[++i];
        if (name == "--tarv") {
            options.Tarv = value;
        } else if (name == "--only" && std::strcmp(value, "share") == 0) {
            options.Only.insert(9);
        } else if (name == "--only") {
            for (const char* p = value; *p != '\0'; ++p) {
                if (*p >= '1' && *p <= '9')
                    options.Only.insert(*p - '0');
                else if (*p != ',')
                    Usage();
            }
        } else if (name == "--idle-seconds") {
            options.IdleSeconds = Count(value);
        } else if (name == "--samples") {
            options.KeySamples = Count(value);
        } else if (name == "--rebuild-runs") {
            options.RebuildRuns = Count(value);
        } else if (name == "--command-runs") {
            options.CommandLineRuns = Count(value);
        } else if (name == "--share-load-seconds") {
            options.ShareLoadSeconds = Count(value);
        } else {
            Usage();
        }
    }
    return options;
}

// The processor, its count and the load, for reading the figures against.
void PrintMachine() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, model = "unknown processor";
    while (std::getline(cpuinfo, line)) {
        if (line.compare(0, 10, "model name") == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    std::ifstream loadavg("/proc/loadavg");
    double load1 = 0;
    loadavg >> load1;
    std::printf("machine: %s, %ld processors, load %.2f\n", model.c_str(),
                sysconf(_SC_NPROCESSORS_ONLN), load1);
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options = ReadOptions(argc, argv);
    std::printf("tarv benchmarks: %s\n", options.Tarv.c_str());
    PrintMachine();
    std::printf("every figure is measured in this run; times are medians\n");
    if (options.Wanted(1))
        tarv_bench::MeasureIdleWait(options);
    if (options.Wanted(2))
        tarv_bench::MeasureScreenBytes(options);
    if (options.Wanted(3))
        tarv_bench::MeasureKeystrokes(options);
    if (options.Wanted(4))
        tarv_bench::MeasureRebuilds(options);
    if (options.Wanted(5))
        tarv_bench::MeasureCommandLine(options);
    if (options.Wanted(6))
        tarv_bench::MeasurePeakMemory(options);
    if (options.Wanted(7) || options.Wanted(8))
        tarv_bench::MeasureKeyCosts(options);
    if (options.Wanted(9))
        tarv_bench::MeasureSlowShare(options);
    std::printf("\n%d MET, %d MISSED, %d SKIPPED\n", tarv_bench::FiguresMet(),
                tarv_bench::FiguresMissed(), tarv_bench::FiguresSkipped());
    return 0;
}
