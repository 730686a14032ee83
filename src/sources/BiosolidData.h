#pragma once

#include <string>

// The values of one biosolid as the biosolid editor enters them: name, type,
// solid or liquid, analysis on a dry-ton basis (TKN, NH4-N, NO3, P2O5, K2O),
// percent solids, pH, calcium carbonate equivalent, the yearly limit and
// whether it comes from biological phosphorus removal.
struct BiosolidData {
    std::string name;
    std::string biosolidType;
    bool solid = false;
    double tkn = 0;
    double nh4mN = 0;
    double no3 = 0;
    double p2o5 = 0;
    double k2o = 0;
    double percentSolid = 0;
    double pH = 0;
    double percentCCE = 0;
    bool limited = false;
    double annualAvailAmount = 0;
    bool bpr = false;
};
