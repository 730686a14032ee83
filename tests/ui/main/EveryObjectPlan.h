#pragma once

#include <string>
#include <vector>

// The fixture plan of the whole-report golden files and its reports.
namespace testsupport {

// Makes tests/fixtures/plan/every_object_v3.tv2 the current plan, with the
// sample child field added to its first field, recalculated.
void LoadEveryObjectPlan();

struct RenderedReport {
    std::string caption;
    std::string text;
};

// Every report tab of the current plan as plain text, then the print
// rebuilds of the balance sheet and manure production.
std::vector<RenderedReport> RenderEveryReport();

// A golden file's name for a report's caption: "Balance Sheet (print)" ->
// "balance_sheet_print.txt".
std::string GoldenFileName(const std::string& caption);

// TILVAR_REWRITE_GOLDEN=1: the golden tests write their files anew.
bool RewritingGoldenFiles();

// The first line where the texts part, as "line N: expected ..., got ...".
std::string FirstDifference(const std::string& expected, const std::string& actual);

}  // namespace testsupport
