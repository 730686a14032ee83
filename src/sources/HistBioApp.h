#pragma once

#include "core/TextFiles.h"

#include <cstdint>
#include <memory>
#include <string>

// A biosolid application made on a field before the plan: its date, dry tons
// per acre, digestion type and analysis (ppm of the dry matter). It stores no
// results; its residual N credit is computed on request.
class CHistBioApp {
public:
    CHistBioApp() = default;
    CHistBioApp(const CHistBioApp&) = delete;
    CHistBioApp& operator=(const CHistBioApp&) = delete;

    void SetData(std::int32_t year, const std::string& season, double dryTonsPerAcre, double tkn, double nh4mN,
                 double no3, const std::string& digestionType);
    std::unique_ptr<CHistBioApp> Clone() const;
    void GetData(std::int32_t& year, std::string& season, double& dryTonsPerAcre, double& tkn, double& nh4mN,
                 double& no3, std::string& digestionType) const;
    void GetDate(std::int32_t& year, std::string& season) const;
    // The "Historical Biosolid App Record" of the plan file.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);
    // Lb N per acre credited in the given year after the application: the
    // residual of years 1 to 3, 0 for any other year.
    void CalcResidNitrogenCredit(std::int32_t yearsSinceApp, double& credit) const;

    static constexpr std::int32_t kRecordVersion = 1;

private:
    std::int32_t m_year = 0;
    std::string m_season;
    double m_dryTonsPerAcre = 0;
    double m_TKN = 0;
    double m_NH4mN = 0;
    double m_NO3 = 0;
    std::string m_digestionType;
};
