// How the figures are printed: one line each with its target and whether
// it is met, and a count of both at the end.
#pragma once

#include <string>
#include <vector>

namespace tarv_bench {

// The middle value (the mean of the two middle ones for an even count);
// 0 for none.
double Median(std::vector<double> values);
double Largest(const std::vector<double>& values);

// printf into a string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A heading for one measurement.
void Section(const std::string& title);

// A heading for a part of one.
void Subsection(const std::string& title);

// A figure that has a target: the figure's text, the target's, and whether
// the figure meets it.
void Figure(const std::string& what, const std::string& value, const std::string& target, bool met);

// A figure without a target, printed for the record.
void Note(const std::string& what, const std::string& value);

// A measurement that could not be taken, and why.
void Skipped(const std::string& what, const std::string& why);

// Totals for the closing line.
int FiguresMet();
int FiguresMissed();
int FiguresSkipped();

}  // namespace tarv_bench
