#pragma once

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "field/Field.h"

#include <QWidget>
#include <Qt>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class CFarm;
class CPlan;
class CTract;
class QDialog;
class frmPlantCropDlg;

// What the tabs of the farm editor ask of their window. A tab works on the
// plan and the shown field through it, and reaches what another tab shows
// only through it: the window passes each request on to the tab that holds
// the state.
class FarmEditWindow {
public:
    // Dialogs the editor opens that live elsewhere: each receives the object
    // whose narrative is edited, or the selected tract name (empty when none)
    // for the tract events. Without one, the button does nothing further.
    struct Openers {
        std::function<void(CFarm&)> farmNarrative;
        std::function<void(CTract&)> tractNarrative;
        std::function<void(const std::string&)> tractEvents;
        std::function<void(CField&)> fieldNarrative;
    };
    static void SetOpeners(Openers openers) { SharedOpeners() = std::move(openers); }
    static const Openers& GetOpeners() { return SharedOpeners(); }

    // The role under which multi-column rows keep their whole text, the
    // columns joined by tabs.
    static constexpr int kRowTextRole = Qt::UserRole + 2;
    // The sub-tabs of the Fields tab.
    enum FieldTab { kFeaturesTab = 0, kSoilsTab, kSoilTestsTab, kCropsTab, kPIndexTab };

    // The plan being edited, and the field shown on the field sub-tabs (none
    // when no field is shown).
    virtual CPlan& Plan() const = 0;
    virtual CField* CurrentField() const = 0;
    // The shown field; fails from `source` when no field is shown.
    virtual CField& SiteField(const char* source) const = 0;
    // Whether a field of the field list is chosen.
    virtual bool IsFieldSelected() const = 0;
    // The shown field while a field of the list is chosen; fails from
    // `source` with `message` otherwise.
    CField& ChosenField(const char* source, const std::string& message) const {
        if (!IsFieldSelected() || !CurrentField()) Globals::g_logFile.RaiseRunTimeError(source, message);
        return *CurrentField();
    }

    // Commits the field: the shown field takes what its Features and
    // previous-crop boxes hold, checked first, and the list shows it.
    virtual void CommitField() = 0;
    // The shown field's soils or soil tests changed: OK offers to
    // recalculate its crops.
    virtual void FieldSoilsChanged() = 0;
    // The planner typed or chose in the shown field's form.
    virtual void FieldFormEdited() = 0;

    // The Fields tab's field list chooses the field the sub-tabs show.
    virtual void SetCurrentField(CField* field) = 0;
    // Clears the Features sub-tab, and the soils, soil tests and crops of
    // the other sub-tabs.
    virtual void ClearFieldForm() = 0;
    virtual void ClearFieldLists() = 0;
    // Every sub-tab shows the current field.
    virtual void ShowCurrentField() = 0;
    // The current field takes what the Features sub-tab holds, checked first.
    virtual void TakeFieldForm() = 0;
    // The sub-tab came to the front: its first control takes the focus.
    virtual void FieldSubTabShown(int tab) = 0;
    // What a new field of the farm starts with.
    struct NewFieldValues {
        std::string tractName;
        std::string location;
        PrevManureData prevManure;
    };
    virtual NewFieldValues NewFieldDefaults() const = 0;
    // Whether the name is one New Field made up for a field (a placeholder,
    // which typing replaces).
    virtual bool IsNewFieldName(const std::string& name) const = 0;

    // What one tab shows that another reads or shows too.
    virtual std::string ShownFarmLocation() const = 0;
    virtual std::string ShownFarmHupCode() const = 0;
    // The tract chosen on the Tracts tab; none without a selection.
    virtual std::optional<std::string> SelectedTract() const = 0;
    virtual std::string ShownTractLocation() const = 0;
    // The county of the Features sub-tab.
    virtual std::string ShownFieldLocation() const = 0;
    // Refuses from `source` a previous crop the shown field cannot take, and
    // hands the previous crop to the field's values.
    virtual void CheckPreviousCrop(const char* source) = 0;
    virtual void ReadPreviousCrop(FieldData& data) const = 0;
    // The Soils sub-tab shows the field's soils again.
    virtual void ShowFieldSoils() = 0;
    // The removal mode of the threshold method on the P-Index sub-tab, and
    // the mode shown on the Soil Tests sub-tab.
    virtual void ShowPETResult(const std::string& text) = 0;
    virtual void ShowSoilTestsMode(const std::string& mode) = 0;

    // Refuses the input: focus on it and its message raised.
    [[noreturn]] virtual void Refuse(QWidget* input, const char* source, const std::string& message) = 0;
    // Puts the focus on an input, bringing its tab page to the front.
    virtual void ShowInput(QWidget* input) = 0;
    // Runs `check` when the focus leaves `box`, unless the window is closing.
    virtual void OnLeave(QWidget& box, std::function<void()> check) = 0;

    // The window the tabs' dialogs are modal over; the site-factor dialogs
    // and the crop planting dialog, shown (or driven by the tests).
    virtual QWidget* DialogParent() = 0;
    virtual void ShowSiteDialog(QDialog& dialog) = 0;
    virtual void ShowPlantCropDialog(frmPlantCropDlg& dialog) = 0;

protected:
    FarmEditWindow() = default;
    ~FarmEditWindow() = default;
    FarmEditWindow(const FarmEditWindow&) = delete;
    FarmEditWindow& operator=(const FarmEditWindow&) = delete;

private:
    static Openers& SharedOpeners() {
        static Openers openers;
        return openers;
    }
};

// A tab of the farm editor: a page of its controls and handlers, working
// through its window.
class FarmEditTab : public QWidget {
protected:
    explicit FarmEditTab(FarmEditWindow& window) : m_window(window) {}
    FarmEditWindow& m_window;
};
