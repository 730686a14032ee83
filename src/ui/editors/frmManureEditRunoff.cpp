// The Runoff/NPE tab of the manure-storage editor: feedlot runoff and the
// net precipitation excess on an open storage surface.
#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "frmManureEdit.h"
#include "sources/ManureStorage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Gallons per cubic foot over inches per foot times gallons per kgal.
constexpr double kKgalPerSqFtInch = 7.48 / 12000;

// A caption above its input in a formula row.
QLabel* Above(QWidget* parent, const char* text, QWidget* buddy) {
    QLabel* label = Caption(parent, text, buddy);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return label;
}

QLabel* Operator(QWidget* parent, const char* text) {
    QLabel* label = NewLabel(parent, nullptr, text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// Builds the Runoff/NPE page as two formula rows, each laid out on a grid. Row 0 holds captions
// and row 1 holds the inputs, results and operator text, so each formula reads left to right. The
// page has no parent until the caller places it.
QWidget* frmManureEdit::BuildRunoffTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* feedlot = new QGroupBox("Feedlot Runoff", page);
    auto* feedlotGrid = new QGridLayout(feedlot);
    edtFeedlotArea = NewEdit(feedlot, "edtFeedlotArea", "9999999.9");
    lblROF = NewValueLabel(feedlot, "lblROF", "0.00");
    // This placeholder text is replaced by the computed factor when UpdateRunoffTab runs.
    lblROF->setText("ROF");
    edtPrecip = NewEdit(feedlot, "edtPrecip", "999");
    lblRunoff = NewValueLabel(feedlot, "lblRunoff", "9999999.99");
    edtPctPaved = NewEdit(feedlot, "edtPctPaved", "100.0");
    // A caption goes into row 0 at the current column without advancing it. The widget placed
    // below it in row 1 then takes that column and advances the counter, so each caption lands
    // over its own input.
    int column = 0;
    feedlotGrid->addWidget(Above(feedlot, "&Feedlot Area (sq. ft.)", edtFeedlotArea), 0, column);
    feedlotGrid->addWidget(edtFeedlotArea, 1, column++);
    feedlotGrid->addWidget(Operator(feedlot, "X"), 1, column++);
    feedlotGrid->addWidget(Above(feedlot, "Runoff factor", nullptr), 0, column);
    feedlotGrid->addWidget(lblROF, 1, column++);
    feedlotGrid->addWidget(Operator(feedlot, "X"), 1, column++);
    feedlotGrid->addWidget(Above(feedlot, "Pre&cip. (in/yr)", edtPrecip), 0, column);
    feedlotGrid->addWidget(edtPrecip, 1, column++);
    // This text shows the constant kKgalPerSqFtInch, which is 7.48 gal per cu ft / 12 in per ft /
    // 1000 gal per kgal, about 0.000623 kgal per sq ft per inch.
    feedlotGrid->addWidget(Operator(feedlot, "X  (7.48/12 X 1000) = "), 1, column++);
    feedlotGrid->addWidget(lblRunoff, 1, column++);
    feedlotGrid->addWidget(Operator(feedlot, "kgal/yr"), 1, column++);
    // Stretching the first unused column keeps the formula packed against the left edge when the
    // group is widened.
    feedlotGrid->setColumnStretch(column, 1);
    auto* paved = new QHBoxLayout;
    QLabel* pavedCaption = Above(feedlot, "% Pa&ved:", edtPctPaved);
    paved->addWidget(pavedCaption);
    paved->addWidget(edtPctPaved);
    paved->addWidget(NewLabel(feedlot, nullptr, "%"));
    paved->addStretch();
    // Spans every column used by the formula so the percent-paved row sits under it as one strip.
    feedlotGrid->addLayout(paved, 2, 0, 1, column);
    layout->addWidget(feedlot);

    fraNPE = Named(new QGroupBox("Net Precipitation Excess for Pit or Lagoon", page), "fraNPE");
    auto* npeGrid = new QGridLayout(fraNPE);
    edtNPEPrecip = NewEdit(fraNPE, "edtNPEPrecip", "999");
    lblPitOrLagoonFactor = NewValueLabel(fraNPE, "lblPitOrLagoonFactor", "0.0");
    edtEvap = NewEdit(fraNPE, "edtEvap", "999");
    lblTopSurfaceArea = NewValueLabel(fraNPE, "lblTopSurfaceArea", "9999999.9");
    // Unlike runoff, the NPE can come out negative when the weighted evaporation exceeds the
    // precipitation (see CalcNPE).
    lblNPE = NewValueLabel(fraNPE, "lblNPE", "-9999999.99");
    column = 0;
    // The parentheses and operators lay out (Precip - (Factor X Evap)) X Area X constant. The
    // inner bracket opens here and closes at the lone ")"; the outer bracket closes at ")  X".
    npeGrid->addWidget(Operator(fraNPE, "("), 1, column++);
    npeGrid->addWidget(Above(fraNPE, "Precip. (&in/yr)", edtNPEPrecip), 0, column);
    npeGrid->addWidget(edtNPEPrecip, 1, column++);
    npeGrid->addWidget(Operator(fraNPE, "-- ("), 1, column++);
    npeGrid->addWidget(Above(fraNPE, "Pit or Lagoon Factor", nullptr), 0, column);
    npeGrid->addWidget(lblPitOrLagoonFactor, 1, column++);
    npeGrid->addWidget(Operator(fraNPE, "X"), 1, column++);
    npeGrid->addWidget(Above(fraNPE, "Evap. (in/&yr)", edtEvap), 0, column);
    npeGrid->addWidget(edtEvap, 1, column++);
    npeGrid->addWidget(Operator(fraNPE, ")"), 1, column++);
    npeGrid->addWidget(Operator(fraNPE, ")  X"), 1, column++);
    // The pit or lagoon factor and the top surface area are read-only labels filled by
    // UpdateRunoffTab. Only precipitation and evaporation are typed on this row.
    npeGrid->addWidget(Above(fraNPE, "Top Surface Area(sq. ft.)", nullptr), 0, column);
    npeGrid->addWidget(lblTopSurfaceArea, 1, column++);
    npeGrid->addWidget(Operator(fraNPE, "X  (7.48/12 X 1000) ="), 1, column++);
    npeGrid->addWidget(lblNPE, 1, column++);
    npeGrid->addWidget(Operator(fraNPE, "kgal/yr"), 1, column++);
    npeGrid->setColumnStretch(column, 1);
    layout->addWidget(fraNPE);

    cmdRunoffUpdate = NewButton(page, "cmdRunoffUpdate", "Up&date");
    auto* updateRow = new QHBoxLayout;
    updateRow->addStretch();
    updateRow->addWidget(cmdRunoffUpdate);
    // The stretch above the update row pushes the button to the bottom of the page.
    layout->addStretch();
    layout->addLayout(updateRow);
    return page;
}

// Formulas.

double frmManureEdit::CalcRunoffFactor(double pctPaved) { return pctPaved / 100 * 0.35 + 0.25; }

// The runoff factor rises linearly from 0.25 at 0% paved to 0.60 at 100% paved. CalcRunoffFactor
// does not clamp, so values outside that range rely on the check in ValidateRunoffTabInputs.
double frmManureEdit::CalcFeedlotRunoff(double feedlotArea, double feedlotPctPaved, double precip) {
    // For example, 10000 sq ft at 50% paved with 30 in/yr gives a factor of 0.425. That is 0.425 x
    // 10000 x 30 x 7.48/12000 = 79.475 kgal/yr.
    return CalcRunoffFactor(feedlotPctPaved) * feedlotArea * precip * kKgalPerSqFtInch;
}

// The storage type must match "Lagoon" or "Pit" exactly, including case. Any other type gets a
// factor of 0.
double frmManureEdit::GetPitOrLagoonFactor(const std::string& storageType) {
    if (storageType == "Lagoon") return 0.9;
    if (storageType == "Pit") return 0.3;
    return 0;
}

double frmManureEdit::CalcNPE(double precip, double evap, double topSurfaceArea, const std::string& storageType) {
    // Storage types other than pit or lagoon get no NPE at all, whatever the inputs. For a Pit
    // with 30 in precipitation, 40 in evaporation and 2000 sq ft: (30 - 0.3 x 40) x 2000 x
    // 7.48/12000 = 22.44. A Lagoon with the same inputs gives (30 - 36) x ... = -7.48.
    if (storageType != "Lagoon" && storageType != "Pit") return 0;
    // Not limited below: more evaporation than precipitation lowers the total.
    return (precip - GetPitOrLagoonFactor(storageType) * evap) * topSurfaceArea * kKgalPerSqFtInch;
}

// Showing the tab.

void frmManureEdit::UpdateRunoffTab() {
    try {
        std::string storageType;
        double feedlotArea = 0, pctPaved = 0, precip = 0, evap = 0, runoff = 0, npe = 0, topSurfaceArea = 0;
        // Runoff and NPE come from the storage as already computed. Only the runoff factor and the
        // pit or lagoon factor are recomputed here from the formulas above.
        Shown("frmManureEdit.UpdateRunoffTab")
            .GetRunoffAndNPEInfo(storageType, feedlotArea, pctPaved, precip, evap, runoff, npe, topSurfaceArea);
        Show(edtFeedlotArea, feedlotArea, "###0.0");
        Show(edtPctPaved, pctPaved, "##0.0");
        Show(edtPrecip, precip, "##0");
        // Both precipitation boxes receive the same value, which matches the rule that the two
        // boxes always hold the same text.
        Show(edtNPEPrecip, precip, "##0");
        Show(edtEvap, evap, "##0");
        Show(lblTopSurfaceArea, topSurfaceArea, "####0.0");
        Show(lblRunoff, runoff, "####0.00");
        Show(lblROF, CalcRunoffFactor(pctPaved), "##0.00");
        Show(lblNPE, npe, "####0.00");
        Show(lblPitOrLagoonFactor, GetPitOrLagoonFactor(storageType), "#.#");
    } catch (...) {
        // Any failure while reading or showing the values is rethrown under this procedure name
        // with a tab-specific message.
        Rethrow("frmManureEdit.UpdateRunoffTab", "There was an unexpected problem updating the Runoff/NPE edit tab");
    }
}

void frmManureEdit::ValidateRunoffTabInputs() {
    constexpr const char* kSource = "frmManureEdit.ValidateRunoffTabInputs";
    // Percent paved is checked first and limited to 0–100, which keeps the runoff factor between
    // 0.25 and 0.60. The remaining boxes only need to be non-negative numbers.
    if (!Globals::IsNumberInRange(0, 100, Text(edtPctPaved))) {
        Refuse(edtPctPaved, kSource, "The percent paved needs to be a number from 0 to 100.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtFeedlotArea))) {
        Refuse(edtFeedlotArea, kSource, "The feedlot area needs to be a number >= 0.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtPrecip))) {
        Refuse(edtPrecip, kSource, "The precipitation needs to be a number >= 0.");
    }
    if (!Globals::IsNonNegativeNumber(Text(edtEvap)))
        Refuse(edtEvap, kSource, "The evaporation needs to be a number >= 0");
    // The second precipitation box is checked as well, even though it mirrors the first.
    if (!Globals::IsNonNegativeNumber(Text(edtNPEPrecip))) {
        Refuse(edtNPEPrecip, kSource, "The precipitation needs to be a number >= 0");
    }
}

// The two precipitation boxes always hold the same text.

// Copying a text cannot fail, and leaves any message pending for the user
// action that wrote the first box.
void frmManureEdit::edtPrecip_Change() {
    // The comparison ends the exchange between the two handlers. Once both boxes match, neither
    // writes again.
    if (edtNPEPrecip->text() != edtPrecip->text()) edtNPEPrecip->setText(edtPrecip->text());
}

void frmManureEdit::edtNPEPrecip_Change() {
    if (edtPrecip->text() != edtNPEPrecip->text()) edtPrecip->setText(edtNPEPrecip->text());
}

// Writes the tab's values back through UpdateSelectedManure. Act runs the update with the given
// source name and failure message.
void frmManureEdit::cmdRunoffUpdate_Click() {
    Act("frmManureEdt.cmdRunoffUpdate_Click", "There was an unexpected problem updating the manure",
        [this] { UpdateSelectedManure(true); });
}
