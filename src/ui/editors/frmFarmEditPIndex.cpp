// The P-Index sub-tab of the farm editor: the field's phosphorus-index and
// erosion site factors.
#include "frmFarmEditPIndex.h"
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "plan/Plan.h"
#include "refdata/ErosionTables.h"
#include "refdata/PIndexCodes.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/frmMemLogDisplay.h"
#include "ui/editors/frmOrmekErosion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace FarmEdit;

namespace {

// A number box as wide as the sample value.
QLineEdit* NumberBox(const char* name, const char* widest) {
    // Named gives the box its object name. Its width is the pixel advance of the sample text in
    // the box's own font plus 18 pixels of padding, so a box sized with "99999.99" fits about
    // eight characters of that font, and "9.999999" fits the same count.
    auto* edit = Named(new QLineEdit, name);
    edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance(QString::fromUtf8(widest)) + 18);
    return edit;
}

// The label's mnemonic moves focus to the buddy. The buddy's accessible name is the caption with
// every ampersand removed and outer spaces trimmed, so "Annual Soil Erosion (tons/ac): " yields
// "Annual Soil Erosion (tons/ac):".
QLabel* CaptionFor(const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(buddy);
    buddy->setAccessibleName(label->text().remove('&').trimmed());
    return label;
}

}  // namespace

// The page has two columns. The left one holds the number grid, the continuous no-till box, the
// erosion buttons and the method group. The right one holds the crop and pasture practice groups.
// Both columns get stretch 1, so they split spare width equally.
FarmEditPIndexTab::FarmEditPIndexTab(FarmEditWindow& window) : FarmEditTab(window) {
    QWidget* page = this;
    auto* columns = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* grid = new QGridLayout;
    edtDistToStream = NumberBox("edtDistToStream", "99999.99");
    edtRiparianBuffWidth = NumberBox("edtRiparianBuffWidth", "99999.99");
    edtErosion = NumberBox("edtErosion", "9999.99");
    edtUserAvgTM = NumberBox("edtUserAvgTM", "9.999999");
    // Each grid row puts a caption in column 0 and its box in column 1. Calculate TM sits in
    // column 2 beside the TM box, and the stretch on column 3 takes any spare width so the boxes
    // keep their fixed sizes.
    grid->addWidget(CaptionFor("Dist. to Stream (ft):", edtDistToStream), 0, 0);
    grid->addWidget(edtDistToStream, 0, 1);
    grid->addWidget(CaptionFor("Riparian Buffer Width (ft):", edtRiparianBuffWidth), 1, 0);
    grid->addWidget(edtRiparianBuffWidth, 1, 1);
    grid->addWidget(CaptionFor("Annual Soil Erosion (tons/ac): ", edtErosion), 2, 0);
    grid->addWidget(edtErosion, 2, 1);
    grid->addWidget(CaptionFor("avg. TM", edtUserAvgTM), 3, 0);
    grid->addWidget(edtUserAvgTM, 3, 1);
    cmdCalcTM = Named(new QPushButton("Calculate TM"), "cmdCalcTM");
    grid->addWidget(cmdCalcTM, 3, 2);
    grid->setColumnStretch(3, 1);
    left->addLayout(grid);
    chkContNoTill = Named(new QCheckBox("Continuous No Till"), "chkContNoTill");
    left->addWidget(chkContNoTill);

    auto* erosion = new QGridLayout;
    cmdEnterErosion = Named(new QPushButton("Enter Erosion from RUSLE2 Calculation"), "cmdEnterErosion");
    cmdERACalc = Named(new QPushButton("ERA Erosion Calculation"), "cmdERACalc");
    cmdOrmekErosion = Named(new QPushButton("ORMEK Erosion Calculation"), "cmdOrmekErosion");
    cmdViewErosionDetails = Named(new QPushButton("View Erosion Details"), "cmdViewErosionDetails");
    erosion->addWidget(cmdEnterErosion, 0, 0);
    erosion->addWidget(cmdERACalc, 0, 1);
    erosion->addWidget(cmdOrmekErosion, 1, 0);
    erosion->addWidget(cmdViewErosionDetails, 1, 1);
    // The soil-loss factor dialog is not offered.
    cmdOrmekErosion->hide();
    // Disabling the button as well as hiding it means a later show() alone does not make it
    // clickable.
    cmdOrmekErosion->setEnabled(false);
    left->addLayout(erosion);

    auto* method = Named(new QGroupBox("Use Method:"), "fraPIMethod");
    auto* methodGrid = new QGridLayout(method);
    optPET = Named(new QRadioButton("PET"), "optPET");
    optPIndex = Named(new QRadioButton("P-Index (requires inputs below)"), "optPIndex");
    lblPETResult = Named(new QLabel("PET Result"), "lblPETResult");
    lblPIResult = Named(new QLabel("PI Result"), "lblPIResult");
    // Both result labels get a panel frame and a minimum width that fits the text "P-based(1.5)"
    // plus 8 pixels, so a mode of that length shows in full.
    for (QLabel* label : {lblPETResult, lblPIResult}) {
        label->setFrameShape(QFrame::StyledPanel);
        label->setMinimumWidth(QFontMetrics(label->font()).horizontalAdvance("P-based(1.5)") + 8);
    }
    cmdRecalcPIndex = Named(new QPushButton("Recalculate"), "cmdRecalcPIndex");
    cmdViewPIDetails = Named(new QPushButton("View Details"), "cmdViewPIDetails");
    methodGrid->addWidget(optPET, 0, 0);
    methodGrid->addWidget(lblPETResult, 0, 1);
    methodGrid->addWidget(optPIndex, 1, 0);
    methodGrid->addWidget(lblPIResult, 1, 1);
    methodGrid->addWidget(cmdRecalcPIndex, 2, 0);
    methodGrid->addWidget(cmdViewPIDetails, 2, 1);
    methodGrid->setColumnStretch(2, 1);
    left->addWidget(method);
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* crop = Named(new QGroupBox("Row Crop/Small Grain conservation Practices"), "fraCropPractices");
    auto* cropColumn = new QVBoxLayout(crop);
    chkCountour = Named(new QCheckBox("Contour Planting ( >1% Grade)"), "chkCountour");
    chkStrip = Named(new QCheckBox("Strip Cropping"), "chkStrip");
    chkTerrace = Named(new QCheckBox("Terraces"), "chkTerrace");
    chkTillage = Named(new QCheckBox("Conservation Tillage (>30% avg. residue)"), "chkTillage");
    for (QCheckBox* box : {chkCountour, chkStrip, chkTerrace, chkTillage}) cropColumn->addWidget(box);
    right->addWidget(crop);
    auto* pasture = Named(new QGroupBox("Pasture Conservation Practices"), "fraPasturePractices");
    auto* pastureColumn = new QVBoxLayout(pasture);
    optLT50pctCover = Named(new QRadioButton("<50% ground cover or heavily grazed with no mulch"), "optLT50pctCover");
    optLT75pctCover = Named(new QRadioButton("<75% ground cover and not heavily grazed"), "optLT75pctCover");
    optGT75pctCover =
        Named(new QRadioButton(">75% ground cover and lightly or only occasionally grazed"), "optGT75pctCover");
    for (QRadioButton* option : {optLT50pctCover, optLT75pctCover, optGT75pctCover}) pastureColumn->addWidget(option);
    right->addWidget(pasture);
    right->addStretch(1);
    columns->addLayout(right, 1);
    // Each button is tied to its handler. The two method radio buttons calculate as soon as they
    // are clicked, so choosing a method also recomputes and stores the field's removal mode.
    OnClicks(this, {{optPET, &FarmEditPIndexTab::optPET_Click},
                    {optPIndex, &FarmEditPIndexTab::optPIndex_Click},
                    {cmdRecalcPIndex, &FarmEditPIndexTab::cmdRecalcPIndex_Click},
                    {cmdViewPIDetails, &FarmEditPIndexTab::cmdViewPIDetails_Click},
                    {cmdCalcTM, &FarmEditPIndexTab::cmdCalcTM_Click},
                    {cmdEnterErosion, &FarmEditPIndexTab::cmdEnterErosion_Click},
                    {cmdERACalc, &FarmEditPIndexTab::cmdERACalc_Click},
                    {cmdOrmekErosion, &FarmEditPIndexTab::cmdOrmekErosion_Click},
                    {cmdViewErosionDetails, &FarmEditPIndexTab::cmdViewErosionDetails_Click}});
}

// Does nothing when no field is shown. Otherwise the working copy is reloaded from the field
// before it is displayed, so the boxes show what the field holds and not edits that were never
// validated.
void FarmEditPIndexTab::UpdateFieldPITab() {
    try {
        if (!m_window.CurrentField()) return;
        SyncPIndexInputsWithField();
        DisplayPIndexData();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldPITab", "Failed updating field PI tab");
    }
}

void FarmEditPIndexTab::SyncPIndexInputsWithField() {
    try {
        // Replaces the whole working copy, including erosionMethod and the method code. Values
        // typed into the boxes but not yet validated are dropped.
        m_piWorking = m_window.SiteField("frmFarmEdit.SyncPIndexInputsWithField").GetPIndexProperties();
    } catch (...) {
        Rethrow("frmFarmEdit.SyncPIndexInputsWithField", "Failed reading field's P-Index specific data");
    }
}

void FarmEditPIndexTab::DisplayPIndexData() {
    try {
        SetText(edtDistToStream, TextFormat::NumberToText(m_piWorking.distToStream));
        SetText(edtRiparianBuffWidth, TextFormat::NumberToText(m_piWorking.riparianBuffWidth));
        SetText(edtErosion, TextFormat::NumberToText(m_piWorking.erosion));
        SetText(edtUserAvgTM, TextFormat::NumberToText(m_piWorking.userAvgTM));
        chkContNoTill->setChecked(m_piWorking.contNoTill);
        DisplayConservationPractice();
        // Showing a field turns its method on without calculating.
        const CField* field = m_window.CurrentField();
        // With no field the mode is empty text. A method code of 0 selects PET, and any other
        // value selects P-Index. The result label of the method not in use shows "--".
        const std::string mode = field ? field->GetP2O5RemovalMode() : std::string();
        if (m_piWorking.pIndexMethod != 0) {
            optPIndex->setChecked(true);
            SetText(lblPIResult, mode);
            lblPETResult->setText("--");
        } else {
            optPET->setChecked(true);
            SetText(lblPETResult, mode);
            lblPIResult->setText("--");
        }
        // The erosion box is editable only for method 0, the hand-entered mode set by
        // cmdEnterErosion_Click. Values calculated by the ERA handler (method 2) or the ORMEK
        // dialog (method 1) stay read-only.
        edtErosion->setEnabled(m_piWorking.erosionMethod == 0);
    } catch (...) {
        Rethrow("frmFarmEdit.DisplayPIndexData", "Failed displaying current field's data");
    }
}

void FarmEditPIndexTab::DisplayConservationPractice() {
    try {
        // The stored flag string is parsed into four booleans, one for each crop-practice box.
        const PIndex::CropConservationPractices flags =
            PIndex::ReadCropConservationPracticeString(m_piWorking.cropConPracticeFlags);
        chkCountour->setChecked(flags.contour);
        chkStrip->setChecked(flags.strip);
        chkTerrace->setChecked(flags.terrace);
        chkTillage->setChecked(flags.tillage);
        // Codes 3, 4 and 5 each check one pasture radio button. Any other code leaves the group as
        // it was, so the previous field's choice can stay checked.
        switch (m_piWorking.pastureConPractices) {
            case 3:
                optLT50pctCover->setChecked(true);
                break;
            case 4:
                optLT75pctCover->setChecked(true);
                break;
            case 5:
                optGT75pctCover->setChecked(true);
                break;
            default:
                break;
        }
    } catch (...) {
        // The pasture code is added to the error report so a bad value can be traced.
        Rethrow("frmFarmEdit.DisplayConservationPractice", "Failed displaying conservation practices",
                {"m_pastureConPractices", m_piWorking.pastureConPractices});
    }
}

std::string FarmEditPIndexTab::ReadCropConservationPracticeCheckboxes() const {
    try {
        // Does the reverse of DisplayConservationPractice: the four boxes are packed back into the
        // flag string the field stores.
        PIndex::CropConservationPractices flags;
        flags.contour = chkCountour->isChecked();
        flags.strip = chkStrip->isChecked();
        flags.terrace = chkTerrace->isChecked();
        flags.tillage = chkTillage->isChecked();
        return PIndex::BuildCropConservationPracticeString(flags);
    } catch (...) {
        Rethrow("frmFarmEdit.ReadCropConservationPracticeCheckboxes",
                "Failed reading crop conservation practice checkboxes");
    }
}

std::int32_t FarmEditPIndexTab::ReadPastureConservationPracticeRadioButtons() const {
    try {
        // The first checked button decides the result. If none is checked, a run-time error is
        // raised and then rethrown to the caller, so validation cannot finish without a pasture
        // choice.
        if (optLT75pctCover->isChecked()) return PIndex::k50To75pctGroundCoverNotHeavilyGrazed;
        if (optLT50pctCover->isChecked()) return PIndex::kLT50pctGroundCoverOrHeavilyGrazed;
        if (optGT75pctCover->isChecked()) return PIndex::kGT75pctGroundCoverLightlyGrazed;
        g_logFile.RaiseRunTimeError("frmFarmEdit.ReadPastureConservationPracticeRadioButtons",
                                    "No pasture conservation practice selected");
    } catch (...) {
        Rethrow("frmFarmEdit.ReadPastureConservationPracticeRadioButtons",
                "Failed reading pasture conservation practice");
    }
}

// Each box is checked for a non-negative number. The practice readers run before any assignment,
// so an error from them leaves m_piWorking as it was. erosionMethod is not set here; only the
// erosion handlers change it.
void FarmEditPIndexTab::ValidatePIndexInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidatePIndexInputs";
    try {
        if (!Globals::IsNonNegativeNumber(Text(edtDistToStream))) {
            m_window.Refuse(edtDistToStream, kProc, "The distance to stream must be a number >= 0");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtRiparianBuffWidth))) {
            m_window.Refuse(edtRiparianBuffWidth, kProc, "The riparian buffer width must be a number >= 0");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtErosion))) {
            m_window.Refuse(edtErosion, kProc, "Soil erosion must be a number >= 0");
        }
        if (!Globals::IsNonNegativeNumber(Text(edtUserAvgTM))) {
            m_window.Refuse(edtUserAvgTM, kProc, "Tillage Management factor (TM) must be a number >= 0");
        }
        const std::string cropPractices = ReadCropConservationPracticeCheckboxes();
        const std::int32_t pasturePractice = ReadPastureConservationPracticeRadioButtons();
        m_piWorking.distToStream = TextFormat::TextToDouble(Text(edtDistToStream));
        m_piWorking.riparianBuffWidth = TextFormat::TextToDouble(Text(edtRiparianBuffWidth));
        m_piWorking.erosion = TextFormat::TextToDouble(Text(edtErosion));
        m_piWorking.userAvgTM = TextFormat::TextToDouble(Text(edtUserAvgTM));
        m_piWorking.cropConPracticeFlags = cropPractices;
        m_piWorking.pastureConPractices = pasturePractice;
        m_piWorking.contNoTill = chkContNoTill->isChecked();
        // The method is stored as 0 for PET and 1 otherwise. This matches DisplayPIndexData, which
        // treats any nonzero code as P-Index.
        m_piWorking.pIndexMethod = optPET->isChecked() ? 0 : 1;
    } catch (...) {
        Rethrow(kProc, "Failed validating P-Index inputs");
    }
}

// Returns a copy, so the field never holds a reference to the tab's working state.
PIndexProperties FarmEditPIndexTab::WorkingPIndexProperties() const { return m_piWorking; }

void FarmEditPIndexTab::CalcPET() {
    try {
        // The field is fetched before validation, and the validated inputs are stored on it before
        // it calculates. The mode then goes to the PET label, m_PETMode and the field's removal
        // mode. It is also passed to the Soil Tests sub-tab through ShowSoilTestsMode, a step
        // CalcPI does not take.
        CField& field = m_window.SiteField("frmFarmEdit.CalcPET");
        ValidatePIndexInputs();
        field.SetPIndexProperties(WorkingPIndexProperties());
        std::string mode;
        field.CalcP2O5ModeFromPET(mode);
        SetText(lblPETResult, mode);
        m_PETMode = mode;
        lblPIResult->setText("--");
        field.SetP2O5RemovalMode(mode);
        m_window.ShowSoilTestsMode(mode);
    } catch (...) {
        Rethrow("frmFarmEdit.CalcPET", "Failed calculating PET method");
    }
}

void FarmEditPIndexTab::CalcPI() {
    try {
        // Same order as CalcPET. The P-Index mode is stored on the field and shown in its label,
        // and the PET label is reset to "--".
        CField& field = m_window.SiteField("frmFarmEdit.CalcPI");
        ValidatePIndexInputs();
        field.SetPIndexProperties(WorkingPIndexProperties());
        std::string mode;
        field.CalcP2O5ModeFromPI(mode);
        m_PIMode = mode;
        SetText(lblPIResult, mode);
        lblPETResult->setText("--");
        field.SetP2O5RemovalMode(mode);
    } catch (...) {
        Rethrow("frmFarmEdit.CalcPI", "Failed calculating P-Index");
    }
}

void FarmEditPIndexTab::optPET_Click() {
    Handle("frmFarmEdit.optPET_Click", "Failed calculating PET method", [this] { CalcPET(); });
}

void FarmEditPIndexTab::optPIndex_Click() {
    Handle("frmFarmEdit.optPIndex_Click", "Failed calculating P-Index", [this] { CalcPI(); });
}

void FarmEditPIndexTab::cmdRecalcPIndex_Click() {
    Handle("frmFarmEdit.cmdRecalcPIndex_Click", "Failed recalculating P-Index", [this] {
        // Recalculates with whichever method is checked. When optPET is not checked, P-Index is
        // used, even if neither button is checked.
        if (optPET->isChecked()) {
            CalcPET();
        } else {
            CalcPI();
        }
    });
}

void FarmEditPIndexTab::cmdViewPIDetails_Click() {
    Handle("frmFarmEdit.cmdViewPIDetails_Click", "Failed showing calculation details", [this] {
        // Shows the P-Index memory log that the shown field keeps, in a dialog parented to the
        // window.
        frmMemLogDisplay display(m_window.DialogParent());
        display.Display(m_window.SiteField("frmFarmEdit.cmdViewPIDetails_Click").GetPIndexMemoryLog());
        m_window.ShowSiteDialog(display);
    });
}

void FarmEditPIndexTab::cmdEnterErosion_Click() {
    // Switches erosion to hand entry: the box is cleared and enabled, the method is set to 0, and
    // the window moves the planner to the box. The field is not changed here. The typed value
    // reaches it through ValidatePIndexInputs on the next calculation.
    Handle("frmFarmEdit.cmdEnterErosion_Click", "Failed going to manual erosion entry mode", [this] {
        edtErosion->clear();
        edtErosion->setEnabled(true);
        m_piWorking.erosionMethod = 0;
        m_window.ShowInput(edtErosion);
    });
}

void FarmEditPIndexTab::cmdERACalc_Click() {
    Handle("frmFarmEdit.cmdERACalc_Click", "Failed calculating erosion", [this] {
        CField& field = m_window.SiteField("frmFarmEdit.cmdERACalc_Click");
        // The TM value is written to both the working copy and the field before CalcERASoilLoss
        // runs. The soil loss is then stored on the field with method 2 and shown with at most two
        // decimals, for example 3.456 shows as 3.46. Finally the box is locked.
        if (!Globals::IsNonNegativeNumber(Text(edtUserAvgTM))) {
            m_window.Refuse(edtUserAvgTM, "frmFarmEdit.cmdERACalc_Click", "A valid TM factor must be entered");
        }
        m_piWorking.userAvgTM = TextFormat::TextToDouble(Text(edtUserAvgTM));
        field.SetUserAvgTM(m_piWorking.userAvgTM);
        const double soilLoss = field.CalcERASoilLoss();
        SetText(edtErosion, TextFormat::Format(soilLoss, "####.##"));
        m_piWorking.erosionMethod = 2;
        field.SetErosion(soilLoss, 2);
        edtErosion->setEnabled(false);
    });
}

void FarmEditPIndexTab::cmdOrmekErosion_Click() {
    Handle("frmFarmEdit.cmdOrmekErosion_Click", "failed calculating erosion", [this] {
        // The dialog is set up with the shown field, which may be null. Only on OK is its erosion
        // shown, with at least one integer digit (0.5 shows as 0.5), and method 1 recorded. Unlike
        // the ERA handler, the value is not stored on the field here.
        frmOrmekErosion dialog(m_window.DialogParent());
        dialog.Setup(m_window.CurrentField());
        m_window.ShowSiteDialog(dialog);
        if (dialog.UserOK()) {
            SetText(edtErosion, TextFormat::Format(dialog.GetErosion(), "##0.##"));
            m_piWorking.erosionMethod = 1;
            edtErosion->setEnabled(false);
        }
    });
}

void FarmEditPIndexTab::cmdViewErosionDetails_Click() {
    Handle("frmFarmEdit.cmdViewErosionDetails_Click", "Failed showing erosion calculation details", [this] {
        frmMemLogDisplay display(m_window.DialogParent());
        display.Display(m_window.SiteField("frmFarmEdit.cmdViewErosionDetails_Click").GetErosionMemoryLog());
        m_window.ShowSiteDialog(display);
    });
}

bool FarmEditPIndexTab::ReadyToCalcTM() const {
    try {
        const CField& field = m_window.SiteField("frmFarmEdit.ReadyToCalcTM");
        // TM can be calculated unless the field's crop data starts in summer or fall and no
        // previous crop is recorded, that is, the previous crop reads "None". legumePct and
        // tillage are filled by the call but not used.
        if (!field.CropDataStartsInSummerOrFall()) return true;
        std::string prevCrop;
        double legumePct = 0;
        std::string tillage;
        field.GetPreviousCropData(prevCrop, legumePct, tillage);
        return prevCrop != "None";
    } catch (...) {
        Rethrow("frmFarmEdit.ReadyToCalcTM", "Failed determining if the field is ready to calculate TM factor");
    }
}

void FarmEditPIndexTab::cmdCalcTM_Click() {
    Handle("frmFarmEdit.cmdCalcTM_Click", "Failed calculating TM", [this] {
        // When TM cannot be calculated, an information message is shown and the TM box is left
        // unchanged. Otherwise only the box is updated; the working copy and the field pick the
        // value up on the next validation or ERA calculation.
        if (!ReadyToCalcTM()) {
            UserDialogs::Current().ShowMessage(
                "Cannot calculate TM for this field without entering previous crop information first.", "Tilvar",
                MsgIcon::Information);
            return;
        }
        SetText(edtUserAvgTM,
                TextFormat::NumberToText(m_window.SiteField("frmFarmEdit.cmdCalcTM_Click").CalcTillageFactor()));
    });
}
