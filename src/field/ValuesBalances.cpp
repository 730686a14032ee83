/*
 * Computes nitrogen credits from legumes and past manure, P2O5 removal values and lime needs from
 * soil pH. Each function that can fail works in a try block and hands any failure to Rethrow with
 * its procedure name, a message and its arguments as name/value pairs. The credit and removal
 * look-ups need the values database reachable through Globals::OpenValuesDb. The manure residual
 * needs the manures database, and the removal needs the user crops file, so those globals must be
 * loaded first. ClassifyTargetpH and TextureType return the integer codes that CalcNeededLime
 * switches on.
 */
#include "ValuesBalances.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "refdata/ManuresDb.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <algorithm>
#include <cmath>

using Globals::g_logFile;

namespace Values {

double LookupLegumeValue(const std::string& cropName, double pctLegume, double yield) {
    constexpr const char* kProc = "Values.LookupLegumeValue";
    try {
        CValuesDb& values = Globals::OpenValuesDb(kProc);
        const std::string policy = values.GetLegumePolicy(cropName);
        // Under this policy the credit is the legume percent itself, unchanged by yield.
        if (policy == "Percent As Credit") return pctLegume;
        // A yield of 50 gives 25; any negative yield gives 20 whatever its size.
        if (policy == "Soybeans") return yield < 0 ? 20.0 : 0.5 * yield;
        // Any other policy name selects the database table that is read at the given legume
        // percent.
        return values.GetLegumeValue(policy, pctLegume);
    } catch (...) {
        Rethrow(kProc, "There was a problem lookup up legume residual data from the VALUES database",
                {"cropName", cropName, "pctLegume", pctLegume, "yield", yield});
    }
}

double CalcResidualNFromFieldHistory(double tkn, double nh4, const std::string& frequency, double avgRate,
                                     std::int32_t yearsSinceApp) {
    constexpr const char* kProc = "Values.CalcResidualNFromFieldHistory";
    try {
        // Years 0 through 3 still reach the coefficient look-up; year 4 and later credit nothing.
        if (yearsSinceApp > 3) return 0;
        // A field without manure history credits nothing, whatever its
        // frequency text says.
        if ((tkn - nh4) * avgRate == 0) return 0;
        // Checked only after the zero test, so a field with no manure history never needs the
        // manures database.
        if (!Globals::g_manuresDb) g_logFile.RaiseRunTimeError(kProc, "The manures database is not open.");
        const double coef = Globals::g_manuresDb->GetHistoricalManureResidCoef(frequency, yearsSinceApp);
        // With tkn 10, nh4 4, a coefficient of 0.05 and a rate of 20: (10 - 4) x 0.05 x 20 = 6.
        return (tkn - nh4) * coef * avgRate;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the nitrogen residual from field past manure history",
                {"tkn", tkn, "nh4", nh4, "frequency", frequency, "avgRate", avgRate, "yearsSinceApp", yearsSinceApp});
    }
}

void GetP2O5Removal(const std::string& cropName, double& removal, std::string& removalCode) {
    constexpr const char* kProc = "Values.GetP2O5Removal";
    try {
        // The user crops must be loaded even for a crop that only the values database knows.
        if (!Globals::g_userCrops) g_logFile.RaiseRunTimeError(kProc, "The user-defined crops are not loaded.");
        const CUserCropsFile& userCrops = *Globals::g_userCrops;
        if (userCrops.FindCrop(cropName) >= 0) {
            removal = userCrops.GetPRemMult(cropName);
            removalCode.assign(1, 'Y');
        } else {
            // The database fills both the removal value and its code.
            Globals::OpenValuesDb(kProc).LookupP2O5Removal(cropName, removal, removalCode);
        }
    } catch (...) {
        Rethrow(kProc, "Failed getting P2O5 removal for " + cropName, {"cropName", cropName});
    }
}

std::int32_t ClassifyTargetpH(double targetpH) {
    // A target of 6.4 is 0.4 from 6.8 but 0.2 from 6.2, so it fails here; it is 0.2 from 6.2 and
    // 0.6 from 5.8, giving class 1. A target of 7.2 gives 0 and 5.5 gives 2.
    if (std::fabs(targetpH - 6.8) < std::fabs(targetpH - 6.2)) return 0;
    if (std::fabs(targetpH - 6.2) < std::fabs(targetpH - 5.8)) return 1;
    return 2;
}

std::int32_t TextureType(const std::string& limeTexture) {
    constexpr const char* kProc = "Values.TextureType";
    try {
        if (limeTexture == "Clayey") return 0;
        if (limeTexture == "Sandy") return 1;
        if (limeTexture == "Loamy") return 2;
        // The raised error is caught just below, which adds the texture to the context.
        g_logFile.RaiseRunTimeError(kProc, "Unrecognized texture: " + limeTexture);
    } catch (...) {
        Rethrow(kProc, "Failed mapping texture " + limeTexture + " to soil texture type", {"limeTexture", limeTexture});
    }
}

double CalcNeededLime(double soilpH, std::int32_t textureType, std::int32_t limeClass) {
    constexpr const char* kProc = "Values.CalcNeededLime";
    try {
        double x = soilpH;
        switch (limeClass) {
            case 0:
                // Class 0 holds pH between 4.8 and 8.5. For example, clayey soil at pH 5.5 needs
                // 20.9888 - 2.9386 x 5.5 = 4.83 tons.
                x = std::clamp(x, 4.8, 8.5);
                if (textureType == 0) return 20.9888 - 2.9386 * x;
                if (textureType == 1) return 17.75 - 2.5 * x;
                // Any texture type other than 0 or 1 falls to this equation, not only 2.
                return 13.036 - 1.823 * x;
            case 1:
                // Classes 1 and 2 cap pH at 6.0, so sandy soil at pH 7.0 is taken at 6.0 and gives
                // 15 - 2.5 x 6.0 = 0.
                x = std::clamp(x, 4.8, 6.0);
                if (textureType == 0) return 18.1282 - 2.8846 * x;
                if (textureType == 1) return 15 - 2.5 * x;
                return 17.6282 - 2.8846 * x;
            case 2:
                x = std::clamp(x, 4.8, 6.0);
                if (textureType == 0) return 17.2336 - 2.8505 * x;
                if (textureType == 1) return 12.5164 - 2.1495 * x;
                return 15 - 2.5 * x;
            default:
                return 0;
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating lime needs",
                {"soilpH", soilpH, "textureType", textureType, "limeClass", limeClass});
    }
}

}  // namespace Values
