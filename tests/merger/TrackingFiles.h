#pragma once

#include <string>
#include <utility>
#include <vector>

namespace mergertest {

struct SrcTract {
    std::string name, fsaNo, county, hupCode;
    double crop = 0, hay = 0, pasture = 0, specialty = 0;
};

// One plan of a tracking file as the export writes it.
struct SrcPlan {
    std::string farm = "Ridgeway Dairy";
    std::string firstName = "Ruth";
    std::string lastName = "Ostrander";
    std::string planner = "Dana Whitcombe";
    std::string planDate = "2027-03-01";
    std::string expDate = "2030-02-28";
    std::string planCat = "new";
    std::string operationType = "current";
    std::string integrator = "None";
    double crop = 0, hay = 0, pasture = 0, specialty = 0;
    std::vector<std::string> reasons;
    std::vector<SrcTract> tracts;
    std::vector<std::pair<std::string, int>> animals;
    // False: the plan's client row is missing.
    bool withClient = true;
};

// The blank tracking database of the build.
std::string TemplatePath();
// A tracking file at the path holding the plans (made from the template).
void WriteTrackingFile(const std::string& path, const std::vector<SrcPlan>& plans);
// The rows of a query, each as its fields joined by "|" ("NULL" for none).
std::vector<std::string> Rows(const std::string& path, const std::string& sql);
std::size_t Count(const std::string& path, const std::string& table);

}  // namespace mergertest
