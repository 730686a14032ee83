#include "Plan.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

using Globals::g_logFile;

void CPlan::GetBiosolidNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetBiosolidNames(names, count);
    } catch (...) {
        Rethrow("CPlan.GetBiosolidNames", "There was an unexpected problem getting the biosolid names");
    }
}

CBiosolid& CPlan::GetBiosolid(const std::string& biosolidName) const {
    constexpr const char* kProc = "CPlan.GetBiosolid";
    try {
        CBiosolid* biosolid = m_farm->GetBiosolid(biosolidName);
        if (biosolid == nullptr) g_logFile.RaiseRunTimeError(kProc, biosolidName + " is not defined for this farm.");
        return *biosolid;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem looking up " + biosolidName, {"biosolidName", biosolidName});
    }
}

bool CPlan::ExceedsBiosolidLimit(const std::string& biosolidName, double appAmount) const {
    try {
        const double dryTons = GetBiosolid(biosolidName).ConvertWetAmountToDryTons(appAmount);
        return dryTons > m_MaxBiosolid;
    } catch (...) {
        Rethrow("CPlan.ExceedsBiosolidLimit", "Failed determining if an application exceeds biosolid limits",
                {"biosolidName", biosolidName, "appAmount", appAmount});
    }
}
