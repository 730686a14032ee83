// The Crops sub-tab of the farm editor: the rotation of the current field,
// its previous crop and the copy of another field's rotation.
#include "frmFarmEditCrops.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "frmPlantCropDlg.h"
#include "plan/Plan.h"
#include "refdata/ErosionTables.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"
#include "ui/common/FormHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace FarmEdit;

// Lays the page out in two columns: the crop list column takes a stretch of 2 and the side column
// a stretch of 1, so the list gets two thirds of any extra width. The side column holds the
// previous crop, Copy From and ERA rotation controls.
FarmEditCropsTab::FarmEditCropsTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);
    m_cropsListColumn = new QVBoxLayout;
    columns->addLayout(m_cropsListColumn, 2);
    // BuildCropList adds the list and its buttons into m_cropsListColumn, so that layout must
    // already exist when this is called.
    BuildCropList();

    auto* side = new QVBoxLayout;
    auto* prevCrop = Named(new QGroupBox("Previous Crop"), "fraPrevCrop");
    auto* prevForm = new QFormLayout(prevCrop);
    cboPrevCrop = Named(new QComboBox, "cboPrevCrop");
    edtPrevCropLegumePct = Named(new QLineEdit, "edtPrevCropLegumePct");
    cboPrevCropTillage = Named(new QComboBox, "cboPrevCropTillage");
    prevForm->addRow(cboPrevCrop);
    cboPrevCrop->setAccessibleName("Previous Crop");
    AddRow(prevForm, "Legume %", edtPrevCropLegumePct);
    AddRow(prevForm, "prev crop tillage:", cboPrevCropTillage);
    side->addWidget(prevCrop);
    auto* copyFrom = Named(new QGroupBox("Copy From"), "fraCopyFrom");
    auto* copyForm = new QFormLayout(copyFrom);
    cboCopyFromField = Named(new QComboBox, "cboCopyFromField");
    AddRow(copyForm, "Field", cboCopyFromField);
    cmdCopyFromField = Named(new QPushButton("Copy"), "cmdCopyFromField");
    copyForm->addRow(QString(), cmdCopyFromField);
    side->addWidget(copyFrom);
    cmdERArotType = Named(new QPushButton("View ERA Rotation Type"), "cmdERArotType");
    side->addWidget(cmdERArotType);
    side->addStretch(1);
    columns->addLayout(side, 1);

    // currentIndexChanged also fires when code changes the index, which is why the code that fills
    // or shows cboPrevCrop blocks its signals. Otherwise showing a stored crop would rewrite the
    // legume percent and commit the field.
    connect(cboPrevCrop, &QComboBox::currentIndexChanged, this, [this] { cboPrevCrop_Click(); });
    OnClicks(this, {{cmdCopyFromField, &FarmEditCropsTab::cmdCopyFromField_Click},
                    {cmdERArotType, &FarmEditCropsTab::cmdERArotType_Click}});
    // The planner's typing and choosing edit the shown field's form.
    const auto edited = [this] { m_window.FieldFormEdited(); };
    // textEdited and activated fire only on user actions, not on setText or programmatic
    // selection, so filling the form never marks it edited.
    connect(edtPrevCropLegumePct, &QLineEdit::textEdited, this, edited);
    for (QComboBox* combo : {cboPrevCrop, cboPrevCropTillage}) connect(combo, &QComboBox::activated, this, edited);
}

// Fills the copy-from list with the plan's field names. Each entry is then paired by position with
// the farm's field objects, and cmdCopyFromField_Click reads the object back from the entry's
// data.
void FarmEditCropsTab::FillCopyFromFieldCombo() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        m_window.Plan().GetAllFieldNames(names, count);
        // The count bounds the name list; a negative count is clamped to zero and gives an empty
        // list.
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        FillCombo(cboCopyFromField, names);
        // Each entry maps to its field.
        std::vector<CField*> fields;
        m_window.Plan().GetFarm().GetAllFields(fields);
        // Pairing stops at the shorter of the two lists. An entry left without data yields a null
        // pointer in cmdCopyFromField_Click, which is refused there.
        for (int i = 0; i < cboCopyFromField->count() && i < static_cast<int>(fields.size()); ++i) {
            cboCopyFromField->setItemData(i,
                                          QVariant::fromValue(static_cast<void*>(fields[static_cast<std::size_t>(i)])));
        }
    } catch (...) {
        Rethrow("frmFarmEdit.FillCopyFromFieldCombo",
                "There was an unexpected error while setting  copy from field choices");
    }
}

void FarmEditCropsTab::cmdCopyFromField_Click() {
    g_logFile.BeginUserAction();
    const std::string chosen = Text(cboCopyFromField);
    try {
        // An empty text or no current index is refused. The raised error lands in the catch below,
        // which reports it together with the chosen name.
        if (chosen.empty() || cboCopyFromField->currentIndex() < 0) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdCopyFromField_Click",
                                        "A field must be selected to copy the rotaion from.");
        }
        auto* source = static_cast<CField*>(cboCopyFromField->currentData().value<void*>());
        std::vector<CField*> fields;
        m_window.Plan().GetFarm().GetAllFields(fields);
        // The stored pointer is used only if the farm still lists that field. A field removed
        // since the combo was filled is refused instead of being dereferenced.
        if (!source || std::find(fields.begin(), fields.end(), source) == fields.end()) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdCopyFromField_Click",
                                        "No field named " + chosen + " was found to copy from.");
        }
        CField* field = m_window.CurrentField();
        if (!field) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdCopyFromField_Click", "There is no field selected.");
        }
        // Takes a copy of the source field's rotation and hands its address to the shown field.
        // The list is then redrawn from the field.
        auto rotation = source->GetCopyOfRotation();
        field->ReplaceRotation(&rotation);
        FillCropList();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdCopyFromField_Click",
                     "There was a problem copying the crop rotation from field " + chosen, false);
    }
}

// Offers "None" first, followed by every crop name except "Fallow" and the double crops. The
// tillage list is filled only when the values database is loaded; without it the list stays empty.
void FarmEditCropsTab::FillPrevCropCombo() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        Values::GetCropNames(names, count);
        names.resize(static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
        std::vector<std::string> crops = {"None"};
        for (const std::string& name : names) {
            if (name != "Fallow" && !Globals::IsDoubleCrop(name)) crops.push_back(name);
        }
        FillCombo(cboPrevCrop, crops);
        std::vector<std::string> tillages;
        std::int32_t numTillages = 0;
        if (Globals::g_valuesDb) Globals::g_valuesDb->GetTillages(tillages, numTillages);
        tillages.resize(static_cast<std::size_t>(std::max<std::int32_t>(numTillages, 0)));
        FillCombo(cboPrevCropTillage, tillages);
        // The blocker keeps the default "None" from running cboPrevCrop_Click, which would commit
        // the field. The tillage combo reacts only to activated, so it needs no blocker.
        const QSignalBlocker blocker(cboPrevCrop);
        Globals::SelectComboboxItem(*cboPrevCrop, "None");
        Globals::SelectComboboxItem(*cboPrevCropTillage, "Tilled");
    } catch (...) {
        Rethrow("frmFarmEdit.FillPrevCropCombo",
                "There was an unexpected error while setting previous crop selection choices");
    }
}

// Copies the shown field's stored previous crop, legume percent and tillage into the controls.
// Without a shown field the controls are left as they are.
void FarmEditCropsTab::SetPrevCropInputs() {
    try {
        const CField* field = m_window.CurrentField();
        if (!field) return;
        std::string name;
        double legumePct = 0;
        std::string tillage;
        field->GetPreviousCropData(name, legumePct, tillage);
        {
            // Showing the stored previous crop is no choice of the user's.
            const QSignalBlocker blocker(cboPrevCrop);
            Globals::SelectComboboxItem(*cboPrevCrop, name);
        }
        SetText(edtPrevCropLegumePct, TextFormat::NumberToText(legumePct));
        Globals::SelectComboboxItem(*cboPrevCropTillage, tillage);
    } catch (...) {
        Rethrow("frmFarmEdit.SetPrevCropInputs",
                "There was an unexpected error while updating the previous crop information on the crops edit tab");
    }
}

// When the user picks a previous crop, the legume percent is reset to that crop's default in "##0"
// format and the field is committed through the window. An empty text, as from a cleared combo,
// changes nothing.
void FarmEditCropsTab::cboPrevCrop_Click() {
    g_logFile.BeginUserAction();
    try {
        const std::string crop = Text(cboPrevCrop);
        if (crop.empty()) return;
        SetText(edtPrevCropLegumePct, TextFormat::Format(Globals::GetLegumePct(crop), "##0"));
        m_window.CommitField();
    } catch (...) {
        PopError("frmFarmEdit.cboPrevCrop_Click");
    }
}

// Builds the rotation list with two columns. Each row keeps its year under Qt::UserRole and its
// full season under UserRole + 1, so the handlers can name a crop without parsing the row text.
void FarmEditCropsTab::BuildCropList() {
    lstCrops = new QTreeWidget;
    lstCrops->setObjectName("lstCrops");
    lstCrops->setRootIsDecorated(false);
    lstCrops->setHeaderLabels({"year-Season", "Crop"});
    lstCrops->setAccessibleName("Crops");
    lstCrops->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_cropsListColumn->addWidget(lstCrops, 1);
    auto* buttons = new QHBoxLayout;
    // Each entry pairs a button member with its caption and its object name, so one loop creates,
    // names and places all four buttons.
    const std::pair<QPushButton**, std::pair<const char*, const char*>> specs[] = {
        {&cmdAddCrop, {"Add", "cmdAddCrop"}},
        {&cmdEditCrop, {"Edit", "cmdEditCrop"}},
        {&cmdRemCrop, {"Remove", "cmdRemCrop"}},
        {&cmdPurgeCrop, {"Purge", "cmdPurgeCrop"}}};
    for (const auto& [button, caption] : specs) {
        *button = new QPushButton(caption.first);
        (*button)->setObjectName(caption.second);
        buttons->addWidget(*button);
    }
    m_cropsListColumn->addLayout(buttons);

    connect(cmdAddCrop, &QPushButton::clicked, this, [this] { cmdAddCrop_Click(); });
    // The Edit button and a double-click both run EditSelectedCrop. Each reports its own failure
    // under its own source name.
    connect(cmdEditCrop, &QPushButton::clicked, this, [this] {
        g_logFile.BeginUserAction();
        try {
            EditSelectedCrop();
        } catch (...) {
            ReportAndPop("frmFarmEdit.cmdEditCrop_Click", "Failed on edit crop button", false);
        }
    });
    connect(lstCrops, &QTreeWidget::itemDoubleClicked, this, [this] {
        g_logFile.BeginUserAction();
        try {
            EditSelectedCrop();
        } catch (...) {
            ReportAndPop("frmFarmEdit.lstCrops_DblClick", "Failed trying to edit the clicked crop", false);
        }
    });
    OnClicks(this, {{cmdRemCrop, &FarmEditCropsTab::cmdRemCrop_Click},
                    {cmdPurgeCrop, &FarmEditCropsTab::cmdPurgeCrop_Click}});
}

// Resets the tab for a field that is not yet shown: an empty list, "None" without committing, and
// a legume percent of "0.0". The copy-from list is refilled because the plan's fields may have
// changed. The tillage choice is left as it is.
void FarmEditCropsTab::InitFieldCropsTab() {
    try {
        {
            const QSignalBlocker blocker(lstCrops);
            lstCrops->clear();
            LayOutRows(lstCrops);
        }
        {
            const QSignalBlocker blocker(cboPrevCrop);
            Globals::SelectComboboxItem(*cboPrevCrop, "None");
        }
        edtPrevCropLegumePct->setText("0.0");
        FillCopyFromFieldCombo();
    } catch (...) {
        Rethrow("frmFarmEdit.InitFieldCropsTab", "There was an unexpected error while initializing the crops edit tab");
    }
}

// Redraws the rotation, then the previous crop inputs, both from the current field.
void FarmEditCropsTab::UpdateFieldCropsTab() {
    try {
        FillCropList();
        SetPrevCropInputs();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldCropsTab",
                "There was an unexpected error while updating the field crops edit tab");
    }
}

// Rebuilds the list from the current field with its signals blocked. Without a field the list is
// only laid out empty.
void FarmEditCropsTab::FillCropList() {
    try {
        const QSignalBlocker blocker(lstCrops);
        lstCrops->clear();
        const CField* field = m_window.CurrentField();
        if (!field) {
            LayOutRows(lstCrops);
            return;
        }
        std::vector<std::int32_t> years;
        std::vector<std::string> seasons;
        std::vector<std::string> names;
        std::int32_t count = 0;
        field->GetCrops(years, seasons, names, count);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Shows the year followed by the first two letters of the season; for example, year
            // 2021 with season "Fall" gives "2021Fa".
            const std::string date = std::to_string(years[at]) + seasons[at].substr(0, 2);
            const std::string shortName = Globals::GetShortCropName(names[at]);
            auto* item =
                new QTreeWidgetItem(lstCrops, {QString::fromStdString(date), QString::fromStdString(shortName)});
            item->setData(0, Qt::UserRole, years[at]);
            item->setData(0, Qt::UserRole + 1, QString::fromStdString(seasons[at]));
            // The row text is "2021Fa  " followed by the short crop name. GetCropSelection treats
            // a row without this text as no selection.
            item->setData(0, FarmEditWindow::kRowTextRole, QString::fromStdString(date + "  " + shortName));
        }
        LayOutRows(lstCrops);
    } catch (...) {
        Rethrow("frmFarmEdit.FillCropList", "There was an unexpected error while updating the crops list");
    }
}

// Returns false, leaving year and season untouched, when there is no current row, the current row
// is not selected, or it has no row text. Otherwise it reads the year and season stored in the
// row.
bool FarmEditCropsTab::GetCropSelection(std::int32_t& year, std::string& season) const {
    const QTreeWidgetItem* item = lstCrops->currentItem();
    if (!item || !item->isSelected() || item->data(0, FarmEditWindow::kRowTextRole).toString().isEmpty()) return false;
    year = item->data(0, Qt::UserRole).toInt();
    season = item->data(0, Qt::UserRole + 1).toString().toStdString();
    return true;
}

// Refuse does not return, so the first failed check ends validation. Its error passes through the
// catch below, which adds both input texts. The legume percent must lie from 0 to 100.
void FarmEditCropsTab::ValidateCropInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateCropInputs";
    try {
        if (!Globals::IsTextEntered(Text(cboPrevCrop)))
            m_window.Refuse(cboPrevCrop, kProc, "A previous crop must be selected.");
        if (!Globals::IsNumberInRange(0, 100, Text(edtPrevCropLegumePct))) {
            m_window.Refuse(edtPrevCropLegumePct, kProc, "The previous crop legume % must be a number from 0 to 100.");
        }
        if (!Globals::IsTextEntered(Text(cboPrevCropTillage))) {
            m_window.Refuse(cboPrevCropTillage, kProc, "A previous crop tillage must be selected.");
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem validating the field->crops user inputs",
                {"cboPrevCrop.text", Text(cboPrevCrop), "edtPrevCropLegumePct.text", Text(edtPrevCropLegumePct)});
    }
}

// Adding a crop needs a shown field that already has soils, and valid previous crop inputs. The
// dialog is set up with the previous crop and legume percent, shown or driven, and the list is
// redrawn afterwards to show what it planted.
void FarmEditCropsTab::cmdAddCrop_Click() {
    g_logFile.BeginUserAction();
    try {
        CField* field = m_window.CurrentField();
        if (!field) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdAddCrop_Click", "There is no field selected.");
        }
        if (field->Soils().empty()) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdAddCrop_Click",
                                        "The selected field has no soils defined. Soils must be entered before crops.");
        }
        ValidateCropInputs();
        frmPlantCropDlg dialog(m_window.Plan(), m_window.DialogParent());
        dialog.SetupForAddCrop(field, Text(cboPrevCrop), TextFormat::TextToDouble(Text(edtPrevCropLegumePct)));
        ShowPlantCropDialog(dialog);
        FillCropList();
    } catch (...) {
        PopError("frmFarmEdit.cmdAddCrop_Click");
    }
}

// Needs a selected row. The dialog edits the crop of that year and season, seeded with the
// previous crop inputs. Failures are rethrown for the button or double-click handler to report.
void FarmEditCropsTab::EditSelectedCrop() {
    try {
        std::int32_t year = 0;
        std::string season;
        if (!GetCropSelection(year, season)) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.EditSelectedCrop",
                                        "A crop must be selected before you can edit a crop.");
        }
        ValidateCropInputs();
        frmPlantCropDlg dialog(m_window.Plan(), m_window.DialogParent());
        dialog.SetupForEditCrop(m_window.CurrentField(), year, season, Text(cboPrevCrop),
                                TextFormat::TextToDouble(Text(edtPrevCropLegumePct)));
        ShowPlantCropDialog(dialog);
        FillCropList();
    } catch (...) {
        Rethrow("frmFarmEdit.EditSelectedCrop", "Failed editing the selected crop");
    }
}

// Form_Load runs before the window shows the dialog or hands it to a test driver, so both see a
// loaded dialog.
void FarmEditCropsTab::ShowPlantCropDialog(frmPlantCropDlg& dialog) {
    dialog.Form_Load();
    m_window.ShowPlantCropDialog(dialog);
}

void FarmEditCropsTab::cmdRemCrop_Click() {
    g_logFile.BeginUserAction();
    // The row text is read before the try block so that the error report names the row even when
    // the selection check fails.
    const QTreeWidgetItem* item = lstCrops->currentItem();
    const std::string rowText =
        item ? item->data(0, FarmEditWindow::kRowTextRole).toString().toStdString() : std::string();
    try {
        std::int32_t year = 0;
        std::string season;
        if (!GetCropSelection(year, season)) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdRemCrop_Click", "You must select a crop before removing it.");
        }
        m_window.CurrentField()->RemoveCrop(year, season);
        FillCropList();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdRemCrop_Click", "There was an unexpected error while removing the crop", false,
                     {"lstCrops.text", rowText});
    }
}

// Asks first, then reads every row's year and season before removing anything, so the removals do
// not depend on the list while it changes. Without a shown field nothing is removed.
void FarmEditCropsTab::cmdPurgeCrop_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!AskSure("This will remove all crops from this field. Are you sure?")) return;
        CField* field = m_window.CurrentField();
        if (!field) return;
        std::vector<std::pair<std::int32_t, std::string>> dates;
        for (int i = 0; i < lstCrops->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lstCrops->topLevelItem(i);
            dates.emplace_back(item->data(0, Qt::UserRole).toInt(),
                               item->data(0, Qt::UserRole + 1).toString().toStdString());
        }
        // On a failure part-way, the list is redrawn before the error is rethrown to the outer
        // PopError.
        try {
            for (const auto& [year, season] : dates) field->RemoveCrop(year, season);
        } catch (...) {
            // The list shows what is left, also after a failure part-way.
            FillCropList();
            throw;
        }
        FillCropList();
    } catch (...) {
        PopError("frmFarmEdit.cmdPurgeCrop_Click");
    }
}

// Lists one line per plan year, from the first to the last year inclusive, as "year:type". If the
// first year is after the last, the message is empty. curYear lives outside the try block so that
// a failure report names the year reached.
void FarmEditCropsTab::cmdERArotType_Click() {
    std::int32_t curYear = 0;
    g_logFile.BeginUserAction();
    try {
        CField& field = m_window.SiteField("frmFarmEdit.cmdERArotType_Click");
        std::int32_t firstYear = 0;
        std::int32_t lastYear = 0;
        m_window.Plan().GetStartAndStopYears(firstYear, lastYear);
        std::string lines;
        for (curYear = firstYear; curYear <= lastYear; ++curYear) {
            lines += std::to_string(curYear) + ":" +
                     PIndex::ERARotationTypeToStr(
                         static_cast<PIndex::ERARotationType>(field.DetermineERARotationType(curYear))) +
                     "\r\n";
        }
        UserDialogs::Current().ShowMessage(lines, "Tilvar", MsgIcon::Information);
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdERArotType_Click", "Failed determining ERA rotation type", false,
                     {"curYear", curYear});
    }
}

// A weaker check than ValidateCropInputs: there is no upper limit of 100 and no tillage check.
// Failures are refused under the caller's source rather than wrapped here.
void FarmEditCropsTab::CheckPreviousCropOfField(const char* source) {
    if (!Globals::IsTextEntered(Text(cboPrevCrop)))
        m_window.Refuse(cboPrevCrop, source, "A previous crop must be selected.");
    if (!Globals::IsNonNegativeNumber(Text(edtPrevCropLegumePct))) {
        m_window.Refuse(edtPrevCropLegumePct, source,
                        "The previous crop legume percent must be a number greater than or equal zero.");
    }
}

// Reads the controls as they stand, without checking them; the legume text is converted with
// TextToDouble.
void FarmEditCropsTab::ReadPreviousCrop(FieldData& data) const {
    data.prevCropName = Text(cboPrevCrop);
    data.prevCropLegumePct = TextFormat::TextToDouble(Text(edtPrevCropLegumePct));
    data.prevCropTillage = Text(cboPrevCropTillage);
}
