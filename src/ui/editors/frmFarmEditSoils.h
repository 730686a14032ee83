#pragma once

#include "FarmEditWindow.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The Soils sub-tab of the farm editor: the shown field's soils, by map
// unit or series, with the texture of the chosen map unit.
// Its handlers work on the window's plan and shown field.
class FarmEditSoilsTab : public FarmEditTab {
public:
    explicit FarmEditSoilsTab(FarmEditWindow& window);

    static std::string BuildSeriesStringForLocation(const std::string& location, const std::string& muSym);
    void FillSoilCombos();
    void FillSoilsList();
    void InitFieldSoilsTab();
    void ResetSoilInputs();
    void SetTextureLabels(const std::string& muSym, const std::string& location);
    void UpdateFieldSoilsTab();
    void ValidateSoilInputs();
    void cboMuSyms_Click();
    void cboSoilSeries_Click();
    void cmdAddSoil_Click();
    void cmdPurgeSoils_Click();
    void cmdRemSoil_Click();
    void edtSoilSearch_Change();
    void lstSoils_Click();

    QComboBox* cboMuSyms = nullptr;
    QLabel* lblMuSymAsterisk = nullptr;
    QComboBox* cboSoilSeries = nullptr;
    QLineEdit* edtSoilSearch = nullptr;
    QLineEdit* edtSoilPct = nullptr;
    QListWidget* lstSoils = nullptr;
    QLabel* lblTotalPct = nullptr;
    QLabel* lblDeprecatedMsg = nullptr;
    QLabel* lblTexture = nullptr;
    QLabel* lblCoarseFrag = nullptr;
    QLabel* lblErosion = nullptr;
    QLabel* lblRockOutcrop = nullptr;
    QLabel* lblHydroGroup = nullptr;
    QLabel* lblSlopeClass = nullptr;
    QPushButton* cmdAddSoil = nullptr;
    QPushButton* cmdRemSoil = nullptr;
    QPushButton* cmdPurgeSoils = nullptr;

private:
    // The series strings of the location's map units, each once, with the
    // position of the first map unit giving it.
    std::vector<std::string> m_seriesStrings;
    std::vector<int> m_seriesMuSymIndex;
    std::string m_soilLocation;
    bool m_soilGuard = false;
};
