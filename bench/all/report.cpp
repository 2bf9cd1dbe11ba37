/*
 * Prints the benchmark's lines to standard output in aligned columns and keeps the tally for the
 * closing line. Figures with a target raise the met or missed count and skipped measurements their
 * own, while notes count nowhere. The counters are plain variables shared by the whole process, so
 * the printing functions belong on one thread, and the totals are complete only after the last
 * measurement.
 */
#include "bench/all/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace tarv_bench {

namespace {

int met = 0;
int missed = 0;
int skipped = 0;

}  // namespace

// Takes a copy because it sorts: {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // Longer results are cut to 511 characters and the ending null.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void Section(const std::string& title) {
    std::printf("\n%s\n", title.c_str());
    std::fflush(stdout);
}

void Subsection(const std::string& title) {
    std::printf("  %s\n", title.c_str());
    std::fflush(stdout);
}

void Figure(const std::string& what, const std::string& value, const std::string& target, bool ok) {
    std::printf("    %-40s %-34s target %-10s %s\n", what.c_str(), value.c_str(), target.c_str(),
                ok ? "MET" : "MISSED");
    std::fflush(stdout);
    ++(ok ? met : missed);
}

void Note(const std::string& what, const std::string& value) {
    std::printf("    %-40s %s\n", what.c_str(), value.c_str());
    std::fflush(stdout);
}

void Skipped(const std::string& what, const std::string& why) {
    std::printf("    %-40s SKIPPED: %s\n", what.c_str(), why.c_str());
    std::fflush(stdout);
    ++skipped;
}

int FiguresMet() {
    return met;
}

int FiguresMissed() {
    return missed;
}

int FiguresSkipped() {
    return skipped;
}

}  // namespace tarv_bench
