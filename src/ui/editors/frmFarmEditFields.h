#pragma once

#include <QWidget>

class CField;
class QListWidget;
class QPushButton;
class QTabWidget;
class frmFarmEdit;

// The Fields tab of the farm editor: the field list and its buttons over the
// field sub-tabs (Features, Soils, Soil Tests, Crops, P-Index). The field
// chosen in the list is the one the sub-tabs show and edit.
// Its handlers work on the window's plan and shown field.
class FarmEditFieldsTab : public QWidget {
public:
    explicit FarmEditFieldsTab(frmFarmEdit& window);

    void tabFieldTabs_Click(int newTab);
    bool IsFieldSelected() const;
    void lstFieldNames_Click();
    void SelectCurField();
    void UpdateSelectedField();
    void UpdateFieldEditTabs();
    void InitFieldTab();
    void FillFieldList();
    // The field of the selected row; none without a selection.
    CField* GetFieldSelection() const;
    void AddDefaultFieldIfNeeded();
    void AddDefaultField();
    void cmdAddField_Click();
    void cmdRemField_Click();
    void cmdPurgeFields_Click();

    QListWidget* lstFieldNames = nullptr;
    QPushButton* cmdAddField = nullptr;
    QPushButton* cmdRemField = nullptr;
    QPushButton* cmdPurgeFields = nullptr;
    QTabWidget* tabFieldTabs = nullptr;

private:
    friend class frmFarmEdit;
    // The row of the shown field; -1 when none.
    int CurFieldRow() const;
    // Selects the shown field's row again after a refused check, so the list
    // highlights the field the form still shows.
    void ReselectCurField();
    // The planner's first edit of the shown field's form ends its being new
    // and untouched.
    void WatchFormEdits();
    frmFarmEdit& m_window;
};
