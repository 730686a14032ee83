#include "EditorLaunchers.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/NoteBook.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "ui/editors/frmAppNoteEdit.h"
#include "ui/editors/frmBiosolid.h"
#include "ui/editors/frmFarmEdit.h"
#include "ui/editors/frmManureEdit.h"
#include "ui/editors/frmNarrativeEdit.h"
#include "ui/editors/frmNoteBookEdit.h"
#include "ui/editors/frmNutrientEdit.h"
#include "ui/editors/frmOtherCrop.h"
#include "ui/editors/frmPrefsEdit.h"
#include "ui/editors/frmTractEvent.h"

#include <QApplication>

namespace EditorLaunchers {

namespace {

// The window a dialog of an open editor is modal over.
QWidget* ActiveEditor() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

template <class T>
T& Loaded(const std::unique_ptr<T>& object, const char* source, const char* what) {
    if (!object) Globals::g_logFile.RaiseRunTimeError(source, std::string(what) + " are not loaded.");
    return *object;
}

CNoteBook& NoteBook(const char* source) { return Loaded(Globals::g_noteBook, source, "The global notebook's notes"); }

// The farm editor's narrative and tract-event buttons open these dialogs on
// the plan the editor works on.
void InstallFarmEditOpeners() {
    frmFarmEdit::Openers openers;
    openers.farmNarrative = [](CFarm& farm) {
        frmNarrativeEdit::ShowModal(CurrentPlan("frmFarmEdit.cmdFarmNarrative_Click"), &farm, ActiveEditor());
    };
    openers.tractNarrative = [](CTract& tract) {
        frmNarrativeEdit::ShowModal(CurrentPlan("frmFarmEdit.cmdTractNarrative_Click"), &tract, ActiveEditor());
    };
    openers.fieldNarrative = [](CField& field) {
        frmNarrativeEdit::ShowModal(CurrentPlan("frmFarmEdit.cmdFieldNarrative_Click"), &field, ActiveEditor());
    };
    openers.tractEvents = [](const std::string& tractName) {
        frmTractEvent::ShowModal(CurrentPlan("frmFarmEdit.cmdTractEvents_Click"), tractName, ActiveEditor());
    };
    frmFarmEdit::SetOpeners(std::move(openers));
}

// The nutrient editor's Notes buttons open the application-notes dialog.
void InstallNutrientEditOpeners() {
    frmNutrientEdit::EditAppNotes = [](NutrientApp app, QWidget* parent) {
        frmAppNoteEdit::ShowModal(app, NoteBook("frmNutrientEdit.EditAppNotes"), parent);
    };
}

}  // namespace

Launcher DefaultLauncher(Editor editor) {
    switch (editor) {
        // Each editor is a function that creates its window over the owner
        // and shows it modally; an editor of the plan returns to the backup
        // the main window made when the planner cancels it.
        case Editor::NutrientApps:
            return [](QWidget* owner) {
                InstallNutrientEditOpeners();
                frmNutrientEdit::ShowModal(CurrentPlan("EditorLaunchers.NutrientApps"), Globals::CancelEdits, owner);
            };
        case Editor::FarmAndFields:
            return [](QWidget* owner) {
                InstallFarmEditOpeners();
                frmFarmEdit farmEdit(CurrentPlan("EditorLaunchers.FarmAndFields"), Globals::CancelEdits, owner);
                farmEdit.exec();
            };
        case Editor::AnimalManures:
            // The main window has made the backup; the editor works on the current plan.
            return [](QWidget* owner) {
                frmManureEdit::ShowModal(CurrentPlan("frmTilvar.mnuEditAnimalManures_Click"), Globals::CancelEdits,
                                         owner);
            };
        case Editor::Biosolids:
            // The main window has made the backup; the editor keeps its own copy of the biosolids.
            return
                [](QWidget* owner) { frmBiosolid::ShowModal(CurrentPlan("frmTilvar.mnuEditBiosolids_Click"), owner); };
        case Editor::GlobalNotebook:
            return [](QWidget* owner) {
                frmNoteBookEdit::ShowModal(NoteBook("frmTilvar.mnuEditGlobalNotebook_Click"), owner);
            };
        case Editor::Preferences:
            return [](QWidget* owner) {
                frmPrefsEdit::ShowModal(Loaded(Globals::g_prefs, "frmTilvar.mnuEditPrefs_Click", "The preferences"),
                                        owner);
            };
        case Editor::SpecialCrops:
            return [](QWidget* owner) {
                frmOtherCrop::ShowModal(
                    Loaded(Globals::g_userCrops, "frmTilvar.mnuEditSpecialCrops_Click", "The user-defined crops"),
                    owner);
            };
    }
    return {};
}

}  // namespace EditorLaunchers
