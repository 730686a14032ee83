// Report, plan-file, tracking-export and merge benchmarks over plans of 50,
// 500 and 2000 fields built by PlanGenerator, with the raw baselines in the
// same run: the plan file's bytes read line by line without parsing, and the
// exported rows inserted into SQLite with one prepared statement per table in
// one transaction. Run: build/bench/report_bench [--benchmark_filter=...]
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "core/FileCopy.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "merger/TrackingMerger.h"
#include "plan/CurrentPlan.h"
#include "plan/Farm.h"
#include "plan/PlanFile.h"
#include "platform/richtext/PrintLayout.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "reports/TrackingExport.h"
#include "ui/main/ReportTabs.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each size gets the full set of cases that main registers, and each case's name ends in "/50",
// "/500" or "/2000".
const std::int32_t kSizes[] = {50, 500, 2000};

// The size of the generated plan that is current now. -1 means no plan is built yet, or the
// current plan was opened from a file without recalculation, so the next EnsurePlan must build
// again.
std::int32_t g_builtFields = -1;
// Set by the last BuildPlan; SetCounters reports these numbers on every case.
bench::PlanCounts g_counts;
// Set in main to a per-process temporary folder, which is removed after the run; it holds the plan
// files, PDFs and tracking files the cases write.
fs::path g_folder;

// The generated plan, recalculated as after opening; rebuilt when a case of
// another size (or the open case, which replaces it) came before.
void EnsurePlan(std::int32_t fields) {
    // The null check matters because BM_OpenPlanFile resets the current plan, which can leave
    // g_builtFields matching while no plan exists.
    if (g_builtFields == fields && Globals::g_curPlan) return;
    // Recalculating right after the build lets the reports read computed values, as they would
    // after a plan is opened.
    g_counts = bench::BuildPlan(fields);
    bench::RecalculateAll();
    g_builtFields = fields;
}

// The counters come from the last built plan, so every case should call EnsurePlan or
// EnsurePlanFile first.
void SetCounters(benchmark::State& state) {
    state.counters["fields"] = g_counts.fields;
    state.counters["apps"] = g_counts.applications;
}

// Pages the process touched for the first time during the cases' loop, per
// iteration: memory the allocator took from the system again.
class PageFaults {
public:
    // Cases construct this after EnsurePlan, so the faults from building the plan are not counted.
    PageFaults() : m_start(Now()) {}
    void Report(benchmark::State& state) const {
        // kAvgIterations divides the total by the iteration count: 3000 new faults over 30
        // iterations reports 100.
        state.counters["faults"] =
            benchmark::Counter(static_cast<double>(Now() - m_start), benchmark::Counter::kAvgIterations);
    }

private:
    static long Now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // Minor faults are page faults served without disk I/O, such as first touches of memory
        // newly mapped from the system.
        return usage.ru_minflt;
    }
    long m_start;
};

std::string PlanFilePath(std::int32_t fields) {
    // Fields 500 gives "<folder>/plan500.tv2", so each size has a file of its own.
    return (g_folder / ("plan" + std::to_string(fields) + ".tv2")).string();
}

// The plan file of that size, saved once.
std::string EnsurePlanFile(std::int32_t fields) {
    const std::string path = PlanFilePath(fields);
    // The file's existence serves as the cache; the folder name carries the process id, so each
    // run starts with no files and saves each size once.
    if (!fs::exists(path)) {
        // The file saved is the generated, recalculated plan of that size, whatever plan was
        // current before.
        EnsurePlan(fields);
        Globals::SaveCurrentPlanToText(path);
    }
    return path;
}

// A tab built: its report written into a report window, as the main window's
// tab builder writes it.
void BM_ReportTab(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    const PageFaults faults;
    for (auto _ : state) {
        // The window is made and destroyed inside the loop, so both are timed along with the
        // build.
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window);
        // Using the character count keeps the build from being optimised away.
        benchmark::DoNotOptimize(window.Document().characterCount());
    }
    faults.Report(state);
    SetCounters(state);
}

// A tab shown: written into a view's document, laid out whole at 1200 pixels
// and its first screen drawn.
void BM_ShowReportTab(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    for (auto _ : state) {
        // A fresh ShownReport each iteration, so its layout and drawing start from nothing every
        // time.
        bench::ShownReport shown;
        bench::ShowReportTab(tab, shown);
        benchmark::DoNotOptimize(shown.document.characterCount());
    }
    SetCounters(state);
}

// A tab shown in the main window's report view: written and its first
// screen painted.
void BM_FirstScreenTab(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    for (auto _ : state) {
        // Making and destroying the view are kept out of the timing; only the writing and first
        // paint are measured.
        state.PauseTiming();
        auto viewed = std::make_unique<bench::ViewedReport>();
        state.ResumeTiming();
        bench::ViewReportTab(tab, *viewed);
        state.PauseTiming();
        viewed.reset();
        state.ResumeTiming();
    }
    SetCounters(state);
}

// A print rebuild: the report written in print mode, as File > Print
// rebuilds it before the pages are laid out.
void BM_PrintRebuild(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    for (auto _ : state) {
        RichText::RichTextWindow window;
        // The third argument selects print mode.
        bench::BuildReportTab(tab, window, true);
        benchmark::DoNotOptimize(window.Document().characterCount());
    }
    SetCounters(state);
}

// File > Print of a tab to a PDF: the Balance Sheet and Manure Production
// rebuilt in print mode first, the other tabs printed as they stand.
bool Rebuilt(int tab) { return ReportTabs::Info(tab).print == ReportTabs::PrintKind::Rebuilt; }

// Only tabs whose print kind is Portrait print upright; every other kind, Rebuilt included, prints
// landscape.
QPageLayout::Orientation OrientationOf(int tab) {
    return ReportTabs::Info(tab).print == ReportTabs::PrintKind::Portrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape;
}

// File > Print of a tab to a PDF file.
void BM_PrintToPdf(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    const fs::path pdf = g_folder / "printed.pdf";
    // Installing the printer globally sends each window's Print to this PDF file; it is
    // uninstalled at the end, before the printer goes out of scope.
    RichText::QPrinterReportPrinter printer(pdf);
    RichText::ReportPrinting::Install(&printer);
    // A tab that prints as it stands is built before the planner prints it.
    std::unique_ptr<bench::ShownReport> shown;
    // For these tabs only Print is timed: the report is built once, before the loop.
    if (!Rebuilt(tab)) {
        shown = std::make_unique<bench::ShownReport>();
        bench::BuildReportTab(tab, *shown->window);
    }
    for (auto _ : state) {
        // Rebuilt tabs are written again in print mode on every iteration and always printed
        // landscape.
        if (Rebuilt(tab)) {
            RichText::RichTextWindow window;
            bench::BuildReportTab(tab, window, true);
            window.Print(QPageLayout::Landscape);
        } else {
            shown->window->Print(OrientationOf(tab));
        }
    }
    RichText::ReportPrinting::Install(nullptr);
    // Size of the PDF the last iteration wrote: a 51,200-byte file reports 50.
    state.counters["PDF_kB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
    SetCounters(state);
}

// Raw baseline: the rows of the printed report's tables, each drawn as its
// cells' texts side by side with QPainter into a PDF, as many rows a page as
// fit, with no layout of any kind.
void BM_RawPdfRows(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    QStringList rows;
    // Starts at 1, so the column width below never divides by zero, even when no row holds a tab.
    int columns = 1;
    {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window, Rebuilt(tab));
        // The probe device is used only to lay the report out for print, never to draw into it.
        QPdfWriter probe((g_folder / "probe.pdf").string().c_str());
        const std::unique_ptr<RichText::PrintLayout> layout = window.LayOutForPrint(&probe, 10000, 1e9);
        // Collects the text of every line on every laid-out page, in page order.
        for (int page = 0; page < static_cast<int>(layout->Pages().size()); ++page) {
            for (const RichText::PrintLayout::Line& line : layout->LinesOf(page)) {
                if (line.repeated) continue;  // a header row a page repeats
                rows.append(line.text);
                // A line's cells are separated by tabs: "a\tb\tc" holds 2 tabs, so it has 3
                // columns. The widest line sets the column count for all rows.
                columns = std::max<int>(columns, static_cast<int>(line.text.count(u'\t')) + 1);
            }
        }
    }
    // Converted once, outside the timed loop.
    const QString path = QString::fromStdString((g_folder / "raw.pdf").string());
    for (auto _ : state) {
        QPdfWriter pdf(path);
        // US Letter with 18-point margins on each side, in the tab's print orientation;
        // QPageLayout takes the margins in points by default.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), OrientationOf(tab), QMarginsF(18, 18, 18, 18)));
        QPainter painter(&pdf);
        const QFontMetricsF metrics(painter.font(), &pdf);
        const qreal line = metrics.lineSpacing();
        // Columns share the page width equally: a page 9000 device units wide with 3 columns gives
        // columns 3000 wide.
        const qreal column = pdf.width() / static_cast<qreal>(columns);
        // drawText places the baseline at y, so the first row starts one line down, leaving room
        // for its ascent.
        qreal y = line;
        for (const QString& row : rows) {
            // The check runs before drawing, so a row that would start below the page goes to the
            // top of a new page.
            if (y > pdf.height()) {
                pdf.newPage();
                y = line;
            }
            const QStringList cells = row.split(u'\t');
            for (qsizetype c = 0; c < cells.size(); ++c) painter.drawText(QPointF(c * column, y), cells[c]);
            y += line;
        }
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    SetCounters(state);
}

// A tab's window read as RTF, as the narrative editor and the test window
// read theirs; the raw baseline is the window's plain text.
void BM_ReadRtf(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    RichText::RichTextWindow window;
    bench::BuildReportTab(tab, window);
    // Kept from the last iteration for the RTF_kB counter.
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string rtf = window.ReadRtf();
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.counters["RTF_kB"] = static_cast<double>(bytes) / 1024.0;
    SetCounters(state);
}

// Baseline for BM_ReadRtf: the same window read as plain text only.
void BM_RawPlainText(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    RichText::RichTextWindow window;
    bench::BuildReportTab(tab, window);
    // Only the plain-text read is timed; the window is built once, before the loop.
    for (auto _ : state) benchmark::DoNotOptimize(window.PlainText().size());
    SetCounters(state);
}

// The windows stay alive until the function returns, so all tabs exist at once, and their
// destruction falls inside the caller's timing.
void BuildAllTabs() {
    std::vector<std::unique_ptr<RichText::RichTextWindow>> windows;
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        windows.push_back(std::make_unique<RichText::RichTextWindow>());
        bench::BuildReportTab(tab, *windows.back());
    }
}

// Like BuildAllTabs, but each tab is also laid out and first drawn; all shown reports stay alive
// together and are destroyed on return.
void ShowAllTabs() {
    std::vector<std::unique_ptr<bench::ShownReport>> shown;
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        shown.push_back(std::make_unique<bench::ShownReport>());
        bench::ShowReportTab(tab, *shown.back());
    }
}

// Every tab in a view of its own, as the main window keeps them from its
// start: the views are made before the timing.
std::vector<std::unique_ptr<bench::ViewedReport>> MakeViews() {
    std::vector<std::unique_ptr<bench::ViewedReport>> views;
    // One view per tab, indexed by tab number, which FirstScreenAllTabs relies on.
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) views.push_back(std::make_unique<bench::ViewedReport>());
    return views;
}

// Expects the vector from MakeViews, with one view per tab and at least kNumTabs entries.
void FirstScreenAllTabs(std::vector<std::unique_ptr<bench::ViewedReport>>& views) {
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        bench::ViewReportTab(tab, *views[static_cast<std::size_t>(tab)]);
    }
}

void BM_AllReportTabs(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    // Counts the faults over all tabs together, for one iteration on average.
    const PageFaults faults;
    for (auto _ : state) BuildAllTabs();
    faults.Report(state);
    SetCounters(state);
}

void BM_ShowAllReportTabs(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) ShowAllTabs();
    SetCounters(state);
}

void BM_FirstScreenAllTabs(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    for (auto _ : state) {
        state.PauseTiming();
        // The views are made untimed and destroyed untimed below, so only writing and painting the
        // tabs is measured.
        auto views = MakeViews();
        state.ResumeTiming();
        FirstScreenAllTabs(views);
        state.PauseTiming();
        views.clear();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_SavePlanFile(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    const std::string path = (g_folder / "saved.tv2").string();
    // Each iteration overwrites the same file.
    for (auto _ : state) Globals::SaveCurrentPlanToText(path);
    // Bytes processed is iterations times the file size: 10 saves of a 2 MB file count 20 MB, so
    // the report shows a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    SetCounters(state);
}

void BM_OpenPlanFile(benchmark::State& state, std::int32_t fields) {
    const std::string path = EnsurePlanFile(fields);
    for (auto _ : state) {
        // The plan open before is dropped outside the timing.
        state.PauseTiming();
        // Dropping the plan first makes each load start with no plan open.
        Globals::g_curPlan.reset();
        state.ResumeTiming();
        Globals::LoadPlanFromText(path);
    }
    g_builtFields = -1;  // the opened plan is not recalculated
    // The last size saved is used, since every iteration loads the same file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    SetCounters(state);
}

// Raw baseline: the same bytes read line by line, nothing parsed.
void BM_RawLineScan(benchmark::State& state, std::int32_t fields) {
    const std::string path = EnsurePlanFile(fields);
    for (auto _ : state) {
        // Binary mode, so no newline translation takes place.
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::size_t lines = 0, bytes = 0;
        while (std::getline(in, line)) {
            ++lines;
            // Counts the bytes without the newline characters, which getline strips.
            bytes += line.size();
        }
        // The sum keeps the loop from being optimised away.
        benchmark::DoNotOptimize(lines + bytes);
    }
    // Bytes processed is counted as in BM_OpenPlanFile, so the two throughputs compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
}

// Raw baseline of a built tab: the paragraphs its document holds, each
// inserted into a bare document with one plain format, in one edit with no
// undo. What Qt's own document costs for that many paragraphs.
void BM_RawParagraphs(benchmark::State& state, std::int32_t fields, int tab) {
    EnsurePlan(fields);
    QStringList paragraphs;
    {
        RichText::RichTextWindow window;
        bench::BuildReportTab(tab, window);
        // Visits every block of the document, including the blocks inside table cells, in document
        // order.
        for (QTextBlock block = window.Document().begin(); block.isValid(); block = block.next())
            paragraphs.append(block.text());
    }
    for (auto _ : state) {
        QTextDocument document;
        // Turning off undo, and inserting within one edit block, keeps Qt from recording undo
        // steps or finishing an edit after each insert.
        document.setUndoRedoEnabled(false);
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        const QTextCharFormat plain;
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            // A new document already holds one empty block, so a new block is inserted before
            // every paragraph except the first: 3 paragraphs take 2 insertBlock calls.
            if (i > 0) cursor.insertBlock();
            cursor.insertText(paragraphs[i], plain);
        }
        cursor.endEditBlock();
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["paragraphs"] = static_cast<double>(paragraphs.size());
    SetCounters(state);
}

// Raw baseline of a walk over the plan's applications: each field's season
// plans in date order, each manure application's amount read once.
void BM_RawApplicationWalk(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    const CPlan& plan = *Globals::g_curPlan;
    // The season dates are worked out once, outside the timing.
    const auto dates = bench::PlanDates(plan);
    for (auto _ : state) {
        double sum = 0;
        for (const auto& field : plan.GetFarm().Fields()) {
            for (const auto& [y, s] : dates) {
                const CSeasonPlan* seasonPlan = field->GetSeasonPlan(y, s);
                // Fields with no season plan for that date are skipped.
                if (seasonPlan == nullptr) continue;
                for (const auto& app : seasonPlan->ManureApps()) sum += app->GetAppAmount();
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state);
}

void BM_OpenRecalcAllTabs(benchmark::State& state, std::int32_t fields) {
    const std::string path = EnsurePlanFile(fields);
    for (auto _ : state) {
        // Unlike BM_OpenPlanFile, the plan that was open before is not dropped outside the timing.
        Globals::LoadPlanFromText(path);
        bench::RecalculateAll();
        BuildAllTabs();
    }
    // The current plan is now the loaded one, so the next EnsurePlan rebuilds the generated plan.
    g_builtFields = -1;
    SetCounters(state);
}

void BM_OpenRecalcShowAllTabs(benchmark::State& state, std::int32_t fields) {
    const std::string path = EnsurePlanFile(fields);
    for (auto _ : state) {
        Globals::LoadPlanFromText(path);
        bench::RecalculateAll();
        ShowAllTabs();
    }
    // Same reason as in BM_OpenRecalcAllTabs.
    g_builtFields = -1;
    SetCounters(state);
}

void BM_OpenRecalcFirstScreenAllTabs(benchmark::State& state, std::int32_t fields) {
    const std::string path = EnsurePlanFile(fields);
    for (auto _ : state) {
        state.PauseTiming();
        auto views = MakeViews();
        state.ResumeTiming();
        Globals::LoadPlanFromText(path);
        bench::RecalculateAll();
        FirstScreenAllTabs(views);
        state.PauseTiming();
        views.clear();
        state.ResumeTiming();
    }
    // Same reason as in BM_OpenRecalcAllTabs.
    g_builtFields = -1;
    SetCounters(state);
}

void FreshTrackingFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload turns a missing file into no error.
    fs::remove(path, ec);
    // With the old file removed, the template is always copied, so every caller starts from a
    // blank tracking file.
    TrackingExport::CopyTemplateIfMissing(path);
}

std::string ExportPath() { return (g_folder / "export.tvk").string(); }

void BM_TrackingExport(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    const std::string path = ExportPath();
    for (auto _ : state) {
        state.PauseTiming();
        // A blank file each iteration, made outside the timing, so every export writes into the
        // same empty starting state.
        FreshTrackingFile(path);
        state.ResumeTiming();
        TrackingExport::DumpTrackingData(*Globals::g_curPlan, path);
    }
    SetCounters(state);
}

void BM_Merge(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    const std::string source = ExportPath();
    // The source is exported once, before the loop; each iteration merges that same file into a
    // fresh archive.
    FreshTrackingFile(source);
    TrackingExport::DumpTrackingData(*Globals::g_curPlan, source);
    const std::string target = (g_folder / "archive.tvk").string();
    for (auto _ : state) {
        state.PauseTiming();
        FreshTrackingFile(target);
        state.ResumeTiming();
        // The merger is constructed inside the timing, so the cost of setting it up is included.
        CTrackingMerger merger(Globals::g_logFile);
        // The target is opened first, then the source is added, then the target is closed, all
        // timed.
        merger.OpenTargetDB(target);
        merger.AddFileToArchive(source);
        merger.CloseTargetDB();
    }
    SetCounters(state);
}

// The rows of every table of a tracking file.
struct TableRows {
    // The table's name as sqlite_master lists it.
    std::string name;
    // The column count of "SELECT *" on the table, which is the number of values each row holds.
    int columns = 0;
    std::vector<std::vector<std::string>> rows;  // SQL NULL as no value
    // Parallel to rows: nulls[r][c] is true where rows[r][c] is an SQL NULL stored as "".
    std::vector<std::vector<bool>> nulls;
};

void Check(int rc, sqlite3* db, const char* what) {
    // SQLITE_DONE and SQLITE_ROW count as success too, so the result of sqlite3_step can be passed
    // through Check.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

std::vector<TableRows> ReadRows(const std::string& path) {
    sqlite3* db = nullptr;
    // Opened read-only; the file must already exist.
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
    std::vector<TableRows> tables;
    sqlite3_stmt* names = nullptr;
    // Lists user tables only, leaving out SQLite's internal tables such as sqlite_sequence.
    Check(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                             &names, nullptr),
          db, "prepare");
    while (sqlite3_step(names) == SQLITE_ROW) {
        TableRows table;
        // The name is copied here because the text pointer is no longer valid after the next step.
        table.name = reinterpret_cast<const char*>(sqlite3_column_text(names, 0));
        tables.push_back(std::move(table));
    }
    sqlite3_finalize(names);
    for (TableRows& table : tables) {
        sqlite3_stmt* rows = nullptr;
        // The table name is double-quoted, so names with spaces or keywords still parse.
        Check(sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table.name + "\"").c_str(), -1, &rows, nullptr), db,
              "prepare");
        // Taken from the prepared statement, so it is known even when the table has no rows.
        table.columns = sqlite3_column_count(rows);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::vector<std::string> values;
            std::vector<bool> nulls;
            for (int c = 0; c < table.columns; ++c) {
                // The type is read before the text, because sqlite3_column_text can convert the
                // stored value.
                const bool null = sqlite3_column_type(rows, c) == SQLITE_NULL;
                const auto* text = sqlite3_column_text(rows, c);
                // A NULL value reads as a null pointer and is stored as "", with the NULL recorded
                // in nulls.
                values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
                nulls.push_back(null);
            }
            table.rows.push_back(std::move(values));
            table.nulls.push_back(std::move(nulls));
        }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return tables;
}

// Raw baseline: the rows the export (and the merge) write, inserted into a
// fresh copy of the blank tracking file with one prepared statement per
// table, in one transaction.
void BM_RawSqliteInsert(benchmark::State& state, std::int32_t fields) {
    EnsurePlan(fields);
    const std::string source = ExportPath();
    FreshTrackingFile(source);
    TrackingExport::DumpTrackingData(*Globals::g_curPlan, source);
    // All rows are read into memory once, outside the loop.
    const std::vector<TableRows> tables = ReadRows(source);
    std::int64_t rowCount = 0;
    // Total rows over all tables, reported as the "rows" counter.
    for (const auto& table : tables) rowCount += static_cast<std::int64_t>(table.rows.size());
    const std::string target = (g_folder / "raw.tvk").string();
    for (auto _ : state) {
        state.PauseTiming();
        FreshTrackingFile(target);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
        // One transaction around all the inserts, committed once per iteration.
        Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        for (const auto& table : tables) {
            // A table with no rows gets no statement at all.
            if (table.rows.empty()) continue;
            std::string sql = "INSERT INTO \"" + table.name + "\" VALUES (";
            // Three columns give "VALUES (?,?,?)"; placeholders are numbered from 1, hence c + 1
            // below.
            for (int c = 0; c < table.columns; ++c) sql += c ? ",?" : "?";
            sql += ")";
            sqlite3_stmt* insert = nullptr;
            Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr), db, "prepare");
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                for (int c = 0; c < table.columns; ++c) {
                    const auto cc = static_cast<std::size_t>(c);
                    if (table.nulls[r][cc]) {
                        sqlite3_bind_null(insert, c + 1);
                    } else {
                        // SQLITE_STATIC tells SQLite not to copy the text; the strings stay alive
                        // in the const tables for the whole case.
                        sqlite3_bind_text(insert, c + 1, table.rows[r][cc].c_str(), -1, SQLITE_STATIC);
                    }
                }
                Check(sqlite3_step(insert), db, "insert");
                // Resetting lets the one statement be reused for the next row; each row binds
                // every column again.
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        // The transaction is committed once per iteration, after every table is inserted.
        Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        sqlite3_close(db);
    }
    state.counters["rows"] = static_cast<double>(rowCount);
    SetCounters(state);
}

// The case name is the given name plus the size, as in "BM_Merge/500", and times are reported in
// milliseconds.
void Register(const std::string& name, void (*function)(benchmark::State&, std::int32_t), std::int32_t fields) {
    benchmark::RegisterBenchmark((name + "/" + std::to_string(fields)).c_str(), function, fields)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The process id in the folder name keeps runs that happen at the same time out of each
    // other's files.
    g_folder = fs::temp_directory_path() / ("report_bench." + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(g_folder);
    // The reference data is set up before any case is registered or run, and torn down only after
    // all cases finish.
    bench::SetUpReferenceData();
    for (const std::int32_t fields : kSizes) {
        const std::string size = std::string("/") + std::to_string(fields);
        for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
            benchmark::RegisterBenchmark(("BM_Report/" + bench::ReportTabCaseName(tab) + size).c_str(), BM_ReportTab,
                                         fields, tab)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_ShowReport/" + bench::ReportTabCaseName(tab) + size).c_str(),
                                         BM_ShowReportTab, fields, tab)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_FirstScreen/" + bench::ReportTabCaseName(tab) + size).c_str(),
                                         BM_FirstScreenTab, fields, tab)
                ->Unit(benchmark::kMillisecond);
        }
        for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
            benchmark::RegisterBenchmark(("BM_RawParagraphs/" + bench::ReportTabCaseName(tab) + size).c_str(),
                                         BM_RawParagraphs, fields, tab)
                ->Unit(benchmark::kMillisecond);
        }
        Register("BM_RawApplicationWalk", BM_RawApplicationWalk, fields);
        // Only these two tabs are rebuilt in print mode by File > Print, so only they get a
        // print-rebuild case.
        for (const int tab : {ReportTabs::kBalanceSheet, ReportTabs::kManureProduction}) {
            benchmark::RegisterBenchmark(
                (std::string("BM_PrintRebuild/") + bench::ReportTabCaseName(tab) + size).c_str(), BM_PrintRebuild,
                fields, tab)
                ->Unit(benchmark::kMillisecond);
        }
        // Each printed tab has its raw QPainter baseline registered beside it.
        for (const int tab : {ReportTabs::kBalanceSheet, ReportTabs::kManureProduction, ReportTabs::kApplicationSummary,
                              ReportTabs::kSpreadingSummary}) {
            const std::string name = bench::ReportTabCaseName(tab) + size;
            benchmark::RegisterBenchmark(("BM_PrintToPdf/" + name).c_str(), BM_PrintToPdf, fields, tab)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_RawPdfRows/" + name).c_str(), BM_RawPdfRows, fields, tab)
                ->Unit(benchmark::kMillisecond);
        }
        for (const int tab : {ReportTabs::kBalanceSheet, ReportTabs::kSpreadingSummary}) {
            const std::string name = bench::ReportTabCaseName(tab) + size;
            benchmark::RegisterBenchmark(("BM_ReadRtf/" + name).c_str(), BM_ReadRtf, fields, tab)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_RawPlainText/" + name).c_str(), BM_RawPlainText, fields, tab)
                ->Unit(benchmark::kMillisecond);
        }
        Register("BM_AllReportTabs", BM_AllReportTabs, fields);
        Register("BM_ShowAllReportTabs", BM_ShowAllReportTabs, fields);
        Register("BM_FirstScreenAllTabs", BM_FirstScreenAllTabs, fields);
        Register("BM_TrackingExport", BM_TrackingExport, fields);
        Register("BM_Merge", BM_Merge, fields);
        Register("BM_RawSqliteInsert", BM_RawSqliteInsert, fields);
        Register("BM_SavePlanFile", BM_SavePlanFile, fields);
        Register("BM_OpenPlanFile", BM_OpenPlanFile, fields);
        Register("BM_RawLineScan", BM_RawLineScan, fields);
        Register("BM_OpenRecalcAllTabs", BM_OpenRecalcAllTabs, fields);
        Register("BM_OpenRecalcShowAllTabs", BM_OpenRecalcShowAllTabs, fields);
        Register("BM_OpenRecalcFirstScreenAllTabs", BM_OpenRecalcFirstScreenAllTabs, fields);
    }
    // Initialize runs after registration and takes out the benchmark flags; any argument left over
    // ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::TearDownReferenceData();
    std::error_code ec;
    // The error_code overload means a failed cleanup does not throw as the program ends.
    fs::remove_all(g_folder, ec);
    return 0;
}
