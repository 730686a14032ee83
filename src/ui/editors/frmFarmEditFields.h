#pragma once

#include "FarmEditWindow.h"

#include <initializer_list>
#include <set>
#include <string>
#include <utility>

class CField;
class QListWidget;
class QPushButton;
class QTabWidget;

// The Fields tab of the farm editor: the field list and its buttons beside
// the field sub-tabs (Features, Soils, Soil Tests, Crops, P-Index), which
// the window makes and hands it with their captions. The field chosen in the
// list is the one the sub-tabs show and edit; the window passes the showing
// and the committing on to the sub-tabs.
class FarmEditFieldsTab : public FarmEditTab {
public:
    FarmEditFieldsTab(FarmEditWindow& window, std::initializer_list<std::pair<QWidget*, const char*>> subTabs);

    void tabFieldTabs_Click(int newTab);
    bool IsFieldSelected() const;
    void lstFieldNames_Click();
    void SelectCurField();
    void UpdateSelectedField();
    void InitFieldTab();
    void FillFieldList();
    // The field of the selected row; none without a selection.
    CField* GetFieldSelection() const;
    void AddDefaultFieldIfNeeded();
    void AddDefaultField();
    void cmdAddField_Click();
    void cmdRemField_Click();
    void cmdPurgeFields_Click();
    // The planner's first edit of the shown field's form ends its being new
    // and untouched.
    void FormEdited() { m_newFieldUntouched = false; }
    // Whether New Field gave a field this name.
    bool IsNewFieldName(const std::string& name) const { return m_newFieldNames.contains(name); }

    QListWidget* lstFieldNames = nullptr;
    QPushButton* cmdAddField = nullptr;
    QPushButton* cmdRemField = nullptr;
    QPushButton* cmdPurgeFields = nullptr;
    QTabWidget* tabFieldTabs = nullptr;

private:
    // The row of the shown field; -1 when none.
    int CurFieldRow() const;
    // Selects the shown field's row again after a refused check, so the list
    // highlights the field the form still shows.
    void ReselectCurField();

    // The shown field has been put on the sub-tabs.
    bool m_fieldShown = false;
    // The shown field was just made by New Field and the planner has not
    // edited its form yet: a sub-tab change does not check it.
    bool m_newFieldUntouched = false;
    // The list's selection is being set by the window, not chosen.
    bool m_fieldListGuard = false;
    // The names New Field made up.
    std::set<std::string> m_newFieldNames;
};
