#pragma once

#include <string>

// Soil-test values of any laboratory converted to ppm of the reference
// laboratory, and reference ppm converted to soil-test levels. Laboratory
// names and levels are compared exactly.
namespace Values {

double ConvertSoilTestPvalToJQPppm(const std::string& labName, double pVal, double pH);
// P in Mehlich-III ppm; the reference laboratory and "Waters" fail.
double ConvertMIIIPvalToMIIIppm(const std::string& labName, double pVal);
// Not clamped: small values give negative ppm.
double ConvertMIIIppmToJQPppm(double mIIIppm);
double ConvertWeakBrayPToJQPppm(double pVal, double pH);
double ConvertSoilTestKvalToJQKppm(const std::string& labName, double kVal);
std::string ConvertJQPppmToLevel(double pPpm);
std::string ConvertJQKppmToLevel(double kPpm);
void ConvertLabTestToJqLevels(const std::string& labName, double pVal, double kVal, double pH, std::string& pLevel,
                              std::string& kLevel);

}  // namespace Values

namespace Globals {

// A representative reference P ppm of a level, for fields without a test.
double JQSoilTestLevelToJQPppm(const std::string& level);
void GetSoilTestLabUnits(const std::string& labName, std::string& pUnits, std::string& kUnits);

}  // namespace Globals
