#pragma once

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
namespace Values {

// Manure analyses are pounds per unit (ton or kgal), amounts units per acre.
bool CalcAppliedNitrogen(const std::string& appMethod, const std::string& animalType, const std::string& manureType,
                         double tkn, double nh4, double amount, const std::string& season, double& appliedN);
bool CalcAppliedPandK(double p2o5, double k2o, double amount, double& appliedP2O5, double& appliedK2O);
// An application in "Winter" (exact text) credits its residuals one year
// later, the first year getting the organic N the winter season missed.
bool CalcNitrogenResiduals(double tkn, double nh4, double amount, const std::string& season,
                           const std::string& animalType, double& residual1, double& residual2, double& residual3,
                           double& residual4);
bool CalcNutrientsFromManure(const std::string& animalType, const std::string& manureType, const std::string& appMethod,
                             const std::string& season, double amount, double tkn, double nh4, double p2o5, double k2o,
                             double& n, double& appliedP2O5, double& appliedK2O, double& residual1, double& residual2,
                             double& residual3, double& residual4);
// The single-type results weighted by the fractions (used as given); raises
// when one animal type fails.
void CalcNutrientsFromManureMix(const std::vector<std::string>& animalTypes, const std::vector<double>& fractions,
                                std::int32_t numTypes, const std::string& manureType, const std::string& appMethod,
                                const std::string& season, double amount, double tkn, double nh4, double p2o5,
                                double k2o, double& n, double& appliedP2O5, double& appliedK2O, double& residual1,
                                double& residual2, double& residual3, double& residual4);

// Biosolid analyses are ppm of the dry matter; per-dry-ton results in pounds.
bool CalcBiosolidAmmoniumNitrogen(const std::string& appMethod, double pH, double nh4, double& ammoniumN);
// Year 0 is the season of application, 1 to 3 the years after.
bool CalcBiosolidOrganicNitrogen(const std::string& biosolidType, double tkn, double nh4, double no3, std::int32_t year,
                                 double& organicN);
bool CalcBiosolidAppliedNitrogen(const std::string& appMethod, double dryTonsPerAcre, double pH,
                                 const std::string& biosolidType, double tkn, double nh4, double no3, double& appliedN);
bool CalcBiosolidResidualNitrogen(const std::string& biosolidType, double dryTonsPerAcre, double tkn, double nh4,
                                  double no3, double& residual1, double& residual2, double& residual3);
bool CalcBiosolidAppliedPandK(double p2o5, double k2o, double dryTonsPerAcre, double& appliedP2O5, double& appliedK2O);
// Amount in tons (solid) or kgal (liquid, a kgal counting 4.17 tons) per acre.
bool CalcDryTonsPerAcre(double amount, double pctSolid, bool isSolid, double& dryTonsPerAcre);
bool CalcNutrientsFromBiosolids(const std::string& biosolidType, double pH, double pctSolid, double pctCCE,
                                bool isSolid, double tkn, double nh4, double no3, double p2o5, double k2o,
                                const std::string& appMethod, double amount, double& n, double& appliedP2O5,
                                double& appliedK2O, double& residual1, double& residual2, double& residual3,
                                double& lime);
bool CalcLimeAmount(double pctCCE, double dryTonsPerAcre, double& lime);

}  // namespace Values
