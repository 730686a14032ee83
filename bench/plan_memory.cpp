// Memory of a plan built by PlanGenerator, one size per run so that the
// peak belongs to that size alone. Run: build/bench/plan_memory 500
#include "PlanGenerator.h"

#include "plan/CurrentPlan.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Resident set size now, in MB.
double CurrentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Peak resident set size of the process so far, in MB.
double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::int32_t fields = argc > 1 ? std::atoi(argv[1]) : 500;
    bench::SetUpReferenceData();
    const double base = CurrentMb();
    const bench::PlanCounts counts = bench::BuildPlan(fields);
    const double built = CurrentMb();
    const double peakBuilt = PeakMb();
    bench::RecalculateAll();
    const double peakRecalc = PeakMb();
    // Two editors opened one after the other: the second backup replaces the first.
    Globals::MakeBackupPlan();
    Globals::MakeBackupPlan();
    const double peakBackup = PeakMb();
    std::printf("fields %d, crops %d, applications %d\n", counts.fields, counts.crops, counts.applications);
    std::printf("resident before the plan     %8.1f MB\n", base);
    std::printf("resident with the built plan %8.1f MB (plan %.1f MB)\n", built, built - base);
    std::printf("peak after building          %8.1f MB\n", peakBuilt);
    std::printf("peak after full recalc       %8.1f MB\n", peakRecalc);
    std::printf("peak after two edit backups  %8.1f MB (%.2f x the plan above the base)\n", peakBackup,
                (peakBackup - base) / (built - base));
    bench::TearDownReferenceData();
    return 0;
}
