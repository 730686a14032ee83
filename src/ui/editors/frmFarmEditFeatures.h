#pragma once

#include "FarmEditWindow.h"

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Features sub-tab of the farm editor: the shown field's name, tract,
// location, acres and site, its previous manure, and the buttons of its
// biosolid history and buffers.
// Its handlers work on the window's plan and shown field.
class FarmEditFeaturesTab : public FarmEditTab {
public:
    explicit FarmEditFeaturesTab(FarmEditWindow& window);

    void InitFieldFeaturesTab();
    void UpdateFieldFeaturesTab();
    void cboFieldTract_Click();
    void cboFieldLocation_Click();
    void edtAcres_LostFocus();
    void ValidateFeatureUserInputs();
    void SetCurrentFieldData();
    void cmdFieldNarrative_Click();
    void cmdChangeField_Click();
    void cboPrevManureType_Click();
    void SetPrevManureDefaults();
    std::string PickDefaultPrevManureType() const;
    void ShowPrevManureTest(double tkn, double nh4, double p2o5, double k2o, const std::string& units);
    void UpdateDefaultPrevManure();
    std::string PickDefaultTractNameForNewField() const;
    // The previous manure a new field receives: the last one committed.
    const PrevManureData& RememberedPrevManure() const { return m_prevManure.data; }
    void cmdBiosolidHistory_Click();
    void cmdOrmekBuffers_Click();
    void cmdP2O5Mode_Click();

    QLineEdit* edtFieldName = nullptr;
    QLineEdit* edtFieldFSANo = nullptr;
    QComboBox* cboFieldTract = nullptr;
    QComboBox* cboFieldLocation = nullptr;
    QLineEdit* edtAcres = nullptr;
    QLineEdit* edtUsableAcres = nullptr;
    QCheckBox* chkDrained = nullptr;
    QCheckBox* chkFloodPlain = nullptr;
    QCheckBox* chkAdjToWaterways = nullptr;
    QCheckBox* chkIrrigated = nullptr;
    QCheckBox* chkSinkHoles = nullptr;
    QComboBox* cboPrevManureType = nullptr;
    QComboBox* cboPrevManureFreq = nullptr;
    QLineEdit* edtPrevManureAvgRate = nullptr;
    QLineEdit* edtPrevTKN = nullptr;
    QLineEdit* edtPrevNH4 = nullptr;
    QLineEdit* edtPrevP2O5 = nullptr;
    QLineEdit* edtPrevK2O = nullptr;
    QLabel* lblPrevManureUnits = nullptr;
    QPushButton* cmdBiosolidHistory = nullptr;
    QComboBox* cboPRemMult = nullptr;
    QPushButton* cmdP2O5Mode = nullptr;
    QPushButton* cmdOrmekBuffers = nullptr;
    QPushButton* cmdFieldNarrative = nullptr;
    QPushButton* cmdChangeField = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The previous manure the boxes show.
    PrevManureData ShownPrevManure() const;
    // The previous manure a new field receives, with the units of its
    // analysis.
    struct RememberedManure {
        PrevManureData data;
        std::string units;
    };
    RememberedManure m_prevManure;
    // A change of the tract choice moves the county along, but not while a
    // field is being shown.
    bool m_tractToLocation = true;
    // A change of the county warns of the soils it resets, but not while a
    // field is being shown.
    bool m_locationWarning = false;
    // The name box took the focus by a click while it showed a made-up name:
    // the release of the click selects it, unless the drag selected a part.
    bool m_selectNameOnRelease = false;
};
