#pragma once

#include "core/SharedState.h"

#include <QDialog>

#include <array>
#include <cstdint>

namespace Globals {
// Set by the print-options dialog: True when it was cancelled.
extern bool g_printCancelled;
}  // namespace Globals

class QCheckBox;
class QCloseEvent;
class QPushButton;
class QRadioButton;

// "Print Tilvar Reports": a tick and a paper orientation for each of the
// ten reports, read from and written to the shared print options. OK keeps
// the choices; Cancel (Esc, the close box) leaves the options as they were.
class frmPrintReports : public QDialog {
public:
    explicit frmPrintReports(QWidget* parent = nullptr);

    void Form_Load();
    void ShowPrintOptions();
    // Orientation 1 turns the portrait option on, 2 the landscape option;
    // other values fail.
    static void OrientationToOption(std::int32_t orientation, QRadioButton* portraitOption,
                                    QRadioButton* landscapeOption);
    void ApplyUserSelections();
    void cmdOk_Click();
    void cmdCancel_Click();
    // Esc and the close box take the Cancel path.
    void reject() override;

    // One row per report, in the order of the print options.
    struct ReportRow {
        QCheckBox* check = nullptr;
        QRadioButton* portrait = nullptr;
        QRadioButton* landscape = nullptr;
    };
    std::array<ReportRow, Globals::kNumReports> rows;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
