#pragma once

#include "plan/Tract.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CPlan;
class QComboBox;
class QListWidget;
class QPushButton;

// The dated planning actions and the two planner affiliations of every tract
// of the plan's farm. Edits are kept on copies, tract by tract; OK writes
// every tract back, Cancel (also Esc and the title-bar close) asks and then
// leaves the tracts as they were.
class frmTractEvent : public QDialog {
public:
    explicit frmTractEvent(CPlan& plan, QWidget* parent = nullptr);

    // The tract shown first; "" for the farm's first tract.
    void SetInitTractName(const std::string& tractName) { m_initTractName = tractName; }
    void Form_Load();
    // Loads and shows the dialog modally over `parent`.
    static void ShowModal(CPlan& plan, const std::string& initTractName, QWidget* parent);

    // A row of the event list: Site visit->5/17/2003.
    static std::string FormatEventRow(const CTractEvent& event);

    QComboBox* cboTract = nullptr;
    QComboBox* cboNutrientAffiliation = nullptr;
    QComboBox* cboSoilLossAffiliation = nullptr;
    QListWidget* lstActions = nullptr;
    QComboBox* cboAction = nullptr;
    QComboBox* cboMonth = nullptr;
    QComboBox* cboDay = nullptr;
    QComboBox* cboYear = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void reject() override;

private:
    struct TractRecord {
        CTract* tract = nullptr;
        TractEventList events;
        std::string nutrientAffiliation;
        std::string soilLossAffiliation;
    };

    void InitTractData();
    void SelectTract(const std::string& name);
    int FindTractIndex(const std::string& name) const;
    void RefreshAffilations();
    void RefreshEventList();
    void AddEventToCurRecord(std::unique_ptr<CTractEvent> event);
    void cboTract_Click();
    void cboNutrientAffiliation_Click();
    void cboSoilLossAffiliation_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    CPlan& m_plan;
    std::vector<TractRecord> m_records;
    int m_curTractIndex = -1;
    std::string m_initTractName;
};
