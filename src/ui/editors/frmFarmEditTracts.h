/*
 * Declares the Tracts tab of the farm edit window as a FarmEditTab that is built on a
 * FarmEditWindow reference. It holds the Qt widgets for a tract's name, FSA number, location, HUP
 * code, owner and revision choice, plus the list and buttons, with a handler for each. Every
 * widget pointer starts null and has to be set before any handler or fill method uses it.
 */
#pragma once

#include "FarmEditWindow.h"

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The Tracts tab of the farm editor: the farm's tracts, added, changed and
// removed, with their narratives and events.
// Its handlers work on the window's plan.
class FarmEditTractsTab : public FarmEditTab {
public:
    explicit FarmEditTractsTab(FarmEditWindow& window);

    void AddDefaultTractIfNeeded();
    // Static, so it builds its message from the field names alone, without any of the tab's
    // widgets or the window's plan.
    static std::string FieldsUseTractMessage(const std::vector<std::string>& fieldNames);
    void FillTractList();
    bool GetTractSelection(std::string& tractName, int& index) const;
    void InitTractTab();
    void InitTractTabInputs();
    std::int16_t ReadRevisionValue() const;
    void SetTractInputs(const std::string& tractName, const std::string& fsaNo, const std::string& location,
                        const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue);
    void ValidateTractInputs();
    void cboTractLocation_Click();
    void cmdAddTract_Click();
    void cmdChangeTract_Click();
    void cmdPurgeTracts_Click();
    void cmdRemTract_Click();
    void cmdTractEvents_Click();
    void cmdTractNarrative_Click();
    void lstTractNames_Click();

    // These pointers are public, so the window and the tab's handlers reach the widgets directly.
    QListWidget* lstTractNames = nullptr;
    QLineEdit* edtTractName = nullptr;
    QLineEdit* edtTractFSANo = nullptr;
    QComboBox* cboTractLocation = nullptr;
    QComboBox* cboTractHupCode = nullptr;
    QLineEdit* edtTractOwner = nullptr;
    QRadioButton* optFullRev = nullptr;
    QRadioButton* optHalfRev = nullptr;
    QRadioButton* optThirdRev = nullptr;
    QPushButton* cmdAddTract = nullptr;
    QPushButton* cmdChangeTract = nullptr;
    QPushButton* cmdRemTract = nullptr;
    QPushButton* cmdPurgeTracts = nullptr;
    QPushButton* cmdTractNarrative = nullptr;
    QPushButton* cmdTractEvents = nullptr;
};
