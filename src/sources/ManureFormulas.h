#pragma once

#include "BiosolidData.h"

#include <cstdint>
#include <string>
#include <vector>

// The Values module's nutrient formulas of manure and biosolid
// applications: what an amount spread on one acre supplies. Results are
// pounds per acre of N, P2O5 and K2O (residual k is the N credited in the
// k-th year after the application) and tons of lime per acre; nothing is
// rounded. Every coefficient comes from the manures database.
//
// The Boolean procedures return False after a failure they have logged;
// the out-parameters of the failing step and of the steps after it keep
// what they held. No result is ever infinite or not a number: an overflow
// is such a failure.
// A manure analysis in pounds per unit (ton or kgal).
struct ManureAnalysis {
    double tkn = 0;
    double nh4 = 0;
    double p2o5 = 0;
    double k2o = 0;
};

// Manure spread on one acre: the manure type, the method, the season, the
// amount in units per acre and the analysis.
struct ManureSpreading {
    std::string manureType;
    std::string appMethod;
    std::string season;
    double amount = 0;
    ManureAnalysis analysis;
};

// The N of the four years after an application, pounds per acre.
struct NitrogenResiduals {
    double residual1 = 0;
    double residual2 = 0;
    double residual3 = 0;
    double residual4 = 0;
};

// What manure spread on one acre supplies: N, P2O5, K2O and the residual N
// of the four years after, pounds per acre.
struct ManureNutrients {
    double n = 0;
    double p2o5 = 0;
    double k2o = 0;
    double residual1 = 0;
    double residual2 = 0;
    double residual3 = 0;
    double residual4 = 0;
};

// What a biosolid spread on one acre supplies: N, P2O5, K2O, the residual
// N of the three years after (pounds per acre) and lime (tons per acre).
struct BiosolidNutrients {
    double n = 0;
    double p2o5 = 0;
    double k2o = 0;
    double residual1 = 0;
    double residual2 = 0;
    double residual3 = 0;
    double lime = 0;
};

namespace Values {

// Manure analyses are pounds per unit (ton or kgal), amounts units per acre.
[[nodiscard]] bool CalcAppliedNitrogen(const std::string& appMethod, const std::string& animalType,
                                       const std::string& manureType, double tkn, double nh4, double amount,
                                       const std::string& season, double& appliedN);
[[nodiscard]] bool CalcAppliedPandK(double p2o5, double k2o, double amount, double& appliedP2O5, double& appliedK2O);
// An application in "Winter" (exact text) credits its residuals one year
// later, the first year getting the organic N the winter season missed.
[[nodiscard]] bool CalcNitrogenResiduals(double tkn, double nh4, double amount, const std::string& season,
                                         const std::string& animalType, NitrogenResiduals& residuals);
[[nodiscard]] bool CalcNutrientsFromManure(const std::string& animalType, const ManureSpreading& spreading,
                                           ManureNutrients& nutrients);
// The single-type results weighted by the fractions (used as given); raises
// when one animal type fails, the nutrients then holding the sums of the
// types before it.
void CalcNutrientsFromManureMix(const std::vector<std::string>& animalTypes, const std::vector<double>& fractions,
                                std::int32_t numTypes, const ManureSpreading& spreading, ManureNutrients& nutrients);

// Biosolid analyses are ppm of the dry matter; per-dry-ton results in pounds.
[[nodiscard]] bool CalcBiosolidAmmoniumNitrogen(const std::string& appMethod, double pH, double nh4, double& ammoniumN);
// Year 0 is the season of application, 1 to 3 the years after.
[[nodiscard]] bool CalcBiosolidOrganicNitrogen(const std::string& biosolidType, double tkn, double nh4, double no3,
                                               std::int32_t year, double& organicN);
[[nodiscard]] bool CalcBiosolidAppliedNitrogen(const std::string& appMethod, double dryTonsPerAcre, double pH,
                                               const std::string& biosolidType, double tkn, double nh4, double no3,
                                               double& appliedN);
[[nodiscard]] bool CalcBiosolidResidualNitrogen(const std::string& biosolidType, double dryTonsPerAcre, double tkn,
                                                double nh4, double no3, double& residual1, double& residual2,
                                                double& residual3);
[[nodiscard]] bool CalcBiosolidAppliedPandK(double p2o5, double k2o, double dryTonsPerAcre, double& appliedP2O5,
                                            double& appliedK2O);
// Amount in tons (solid) or kgal (liquid, a kgal counting 4.17 tons) per acre.
[[nodiscard]] bool CalcDryTonsPerAcre(double amount, double pctSolid, bool isSolid, double& dryTonsPerAcre);
// The biosolid's type, pH, percent solids, CCE, solid flag and analysis
// enter; its name, limit and BPR flag do not.
[[nodiscard]] bool CalcNutrientsFromBiosolids(const BiosolidData& biosolid, const std::string& appMethod, double amount,
                                              BiosolidNutrients& nutrients);
[[nodiscard]] bool CalcLimeAmount(double pctCCE, double dryTonsPerAcre, double& lime);

}  // namespace Values
