/*
 * Shows one row per report, each with a tick box and a portrait/landscape pair, and copies the
 * shared print options into it and back out again. The constructor builds the rows from kRows and
 * then calls Form_Load, which fills them from g_printOptions. OK copies the rows back into
 * g_printOptions and clears g_printCancelled before accepting. Cancel, Esc and the close box set
 * g_printCancelled and leave the options alone. Index i of kRows, rows and g_printOptions always
 * names the same report.
 */
#include "frmPrintReports.h"

#include "core/LogFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Globals {
// Starts false, so a caller that reads it before any dialog has closed sees "not cancelled". After
// that, OK sets it false and the Cancel path sets it true.
bool g_printCancelled = false;
}  // namespace Globals

using Globals::g_logFile;
using Globals::g_printOptions;

namespace {

// The object names of a row's tick box and its two options, plus the caption the tick box shows.
struct RowNames {
    const char* check;
    const char* caption;
    const char* portrait;
    const char* landscape;
};

// Sized by kNumReports, so listing more reports than that will not compile.
constexpr std::array<RowNames, Globals::kNumReports> kRows = {{
    {"chkCoverSheet", "Cover Sheet", "optCoverSheetPortrait", "optCoverSheetLandscape"},
    {"chkJobSheet", "Job Sheet", "optJobSheetPortrait", "optJobSheetLandscape"},
    {"chkNarrative", "Farm Narrative", "optNarrativePortrait", "optNarrativeLandscape"},
    {"chkSpreadSched", "Spreading Schedule", "optSpreadSchedPortrait", "optSpreadSchedLandscape"},
    {"chkSoilTest", "Soil Test", "optSoilTestPortrait", "optSoilTestLandscape"},
    {"chkManureProduction", "Manure Production", "optManureProdPortrait", "optManureProdLandscape"},
    {"chkProdReport", "Productivity Report", "optProdReportPortrait", "optProdReportLandscape"},
    {"chkFarmSummary", "Farm Summary", "optFarmSmryPortrait", "optFarmSmryLandscape"},
    {"chkAppSummary", "Application Summary", "optAppSmryPortrait", "optAppSmryLandscape"},
    {"chkSpreadSummary", "Spreading Summary", "optSpreadSmryPortrait", "optSpreadSmryLandscape"},
}};

}  // namespace

frmPrintReports::frmPrintReports(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPrintReports");
    setWindowTitle("Print Tilvar Reports");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Select the reports to print:", this));
    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        ReportRow& row = rows[i];
        row.check = new QCheckBox(kRows[i].caption, this);
        row.check->setObjectName(kRows[i].check);
        row.check->setAccessibleName(kRows[i].caption);
        // Each pair gets its own frame because Qt radio buttons exclude only their siblings under
        // the same parent. Without the frame, all twenty options would form one group.
        auto* frame = new QGroupBox(this);
        auto* frameLayout = new QHBoxLayout(frame);
        frameLayout->setContentsMargins(6, 2, 6, 2);
        row.portrait = new QRadioButton("Portrait", frame);
        row.portrait->setObjectName(kRows[i].portrait);
        row.landscape = new QRadioButton("Landscape", frame);
        row.landscape->setObjectName(kRows[i].landscape);
        frameLayout->addWidget(row.portrait);
        frameLayout->addWidget(row.landscape);
        const int r = static_cast<int>(i);
        grid->addWidget(row.check, r, 0);
        grid->addWidget(frame, r, 1);
    }
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    cmdCancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    layout->addWidget(buttons);

    // Runs here so the dialog opens already showing the current options.
    Form_Load();
}

// A failure is reported and the dialog still opens, with the rows set so far.
void frmPrintReports::Form_Load() {
    g_logFile.BeginUserAction();
    try {
        ShowPrintOptions();
    } catch (...) {
        ReportAndPop("frmPrintReports.Form_Load", "There was a problem loading the printing dialog", false);
    }
}

void frmPrintReports::ShowPrintOptions() {
    try {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].check->setChecked(g_printOptions[i].selected);
            OrientationToOption(g_printOptions[i].orientation, rows[i].portrait, rows[i].landscape);
        }
    } catch (...) {
        Rethrow("frmPrintReports.ShowPrintOptions", "There was a problem showing the current printing options");
    }
}

void frmPrintReports::OrientationToOption(std::int32_t orientation, QRadioButton* portraitOption,
                                          QRadioButton* landscapeOption) {
    try {
        // Checking one option of a pair clears the other, because the frame makes them exclusive.
        if (orientation == Globals::kPortrait) {
            portraitOption->setChecked(true);
        } else if (orientation == Globals::kLandscape) {
            landscapeOption->setChecked(true);
        } else {
            // Neither option is checked here, and the error goes up through the catch below, which
            // adds the value.
            g_logFile.RaiseRunTimeError("frmPrintReports.OrientationToOption",
                                        "Invalid printer orientation value: " + std::to_string(orientation));
        }
    } catch (...) {
        Rethrow("frmPrintReports.OrientationToOption", "There was a problem setting a printer orientation selection",
                {"orientation", orientation});
    }
}

void frmPrintReports::ApplyUserSelections() {
    try {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // A partly checked box also counts as selected.
            g_printOptions[i].selected = rows[i].check->checkState() != Qt::Unchecked;
            // Anything but portrait is stored as landscape, including a row with neither option
            // on.
            g_printOptions[i].orientation = rows[i].portrait->isChecked() ? Globals::kPortrait : Globals::kLandscape;
        }
    } catch (...) {
        Rethrow("frmPrintReports.ApplyUserSelections", "There was a problem applying the selected print settings");
    }
}

void frmPrintReports::cmdOk_Click() {
    g_logFile.BeginUserAction();
    try {
        // The options are written before the flag and accept(). If writing fails, the flag stays
        // as it was and the dialog stays open.
        ApplyUserSelections();
        Globals::g_printCancelled = false;
        accept();
    } catch (...) {
        ReportAndPop("frmPrintReports.cmdOk_Click", "There was a problem finishing setting the printing options",
                     false);
    }
}

void frmPrintReports::cmdCancel_Click() {
    // The flag is set before closing, so it is already true when exec() returns.
    Globals::g_printCancelled = true;
    QDialog::reject();
}

// Routes Esc and the close box through cmdCancel_Click, so the flag is set on those paths too.
void frmPrintReports::reject() { cmdCancel_Click(); }
