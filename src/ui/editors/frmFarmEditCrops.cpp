// The Crops sub-tab of the farm editor: the rotation of the current field.
#include "FarmEditSupport.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "frmFarmEdit.h"
#include "frmPlantCropDlg.h"
#include "refdata/Values.h"
#include "ui/common/FormHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace FarmEdit;

void frmFarmEdit::BuildCropList() {
    lstCrops = new QTreeWidget;
    lstCrops->setObjectName("lstCrops");
    lstCrops->setRootIsDecorated(false);
    lstCrops->setHeaderLabels({"year-Season", "Crop"});
    lstCrops->setAccessibleName("Crops");
    lstCrops->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_cropsListColumn->addWidget(lstCrops, 1);
    auto* buttons = new QHBoxLayout;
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
    connect(cmdRemCrop, &QPushButton::clicked, this, [this] { cmdRemCrop_Click(); });
    connect(cmdPurgeCrop, &QPushButton::clicked, this, [this] { cmdPurgeCrop_Click(); });
}

void frmFarmEdit::InitFieldCropsTab() {
    try {
        {
            const QSignalBlocker blocker(lstCrops);
            lstCrops->clear();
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

void frmFarmEdit::UpdateFieldCropsTab() {
    try {
        FillCropList();
        SetPrevCropInputs();
    } catch (...) {
        Rethrow("frmFarmEdit.UpdateFieldCropsTab",
                "There was an unexpected error while updating the field crops edit tab");
    }
}

void frmFarmEdit::FillCropList() {
    try {
        const QSignalBlocker blocker(lstCrops);
        lstCrops->clear();
        if (!m_curField) return;
        std::vector<std::int32_t> years;
        std::vector<std::string> seasons;
        std::vector<std::string> names;
        std::int32_t count = 0;
        m_curField->GetCrops(years, seasons, names, count);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const std::string date = std::to_string(years[at]) + seasons[at].substr(0, 2);
            const std::string shortName = Globals::GetShortCropName(names[at]);
            auto* item =
                new QTreeWidgetItem(lstCrops, {QString::fromStdString(date), QString::fromStdString(shortName)});
            item->setData(0, Qt::UserRole, years[at]);
            item->setData(0, Qt::UserRole + 1, QString::fromStdString(seasons[at]));
            item->setData(0, kRowTextRole, QString::fromStdString(date + "  " + shortName));
        }
    } catch (...) {
        Rethrow("frmFarmEdit.FillCropList", "There was an unexpected error while updating the crops list");
    }
}

bool frmFarmEdit::GetCropSelection(std::int32_t& year, std::string& season) const {
    const QTreeWidgetItem* item = lstCrops->currentItem();
    if (!item || !item->isSelected() || item->data(0, kRowTextRole).toString().isEmpty()) return false;
    year = item->data(0, Qt::UserRole).toInt();
    season = item->data(0, Qt::UserRole + 1).toString().toStdString();
    return true;
}

void frmFarmEdit::ValidateCropInputs() {
    constexpr const char* kProc = "frmFarmEdit.ValidateCropInputs";
    try {
        if (!Globals::IsTextEntered(Text(cboPrevCrop))) Refuse(cboPrevCrop, kProc, "A previous crop must be selected.");
        if (!Globals::IsNumberInRange(0, 100, Text(edtPrevCropLegumePct))) {
            Refuse(edtPrevCropLegumePct, kProc, "The previous crop legume % must be a number from 0 to 100.");
        }
        if (!Globals::IsTextEntered(Text(cboPrevCropTillage))) {
            Refuse(cboPrevCropTillage, kProc, "A previous crop tillage must be selected.");
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem validating the field->crops user inputs",
                {"cboPrevCrop.text", Text(cboPrevCrop), "edtPrevCropLegumePct.text", Text(edtPrevCropLegumePct)});
    }
}

void frmFarmEdit::cmdAddCrop_Click() {
    g_logFile.BeginUserAction();
    try {
        if (!m_curField) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdAddCrop_Click", "There is no field selected.");
        }
        if (m_curField->Soils().empty()) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdAddCrop_Click",
                                        "The selected field has no soils defined. Soils must be entered before crops.");
        }
        ValidateCropInputs();
        frmPlantCropDlg dialog(Plan(), this);
        dialog.SetupForAddCrop(m_curField, Text(cboPrevCrop), TextFormat::TextToDouble(Text(edtPrevCropLegumePct)));
        ShowPlantCropDialog(dialog);
        FillCropList();
    } catch (...) {
        PopError("frmFarmEdit.cmdAddCrop_Click");
    }
}

void frmFarmEdit::EditSelectedCrop() {
    try {
        std::int32_t year = 0;
        std::string season;
        if (!GetCropSelection(year, season)) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.EditSelectedCrop",
                                        "A crop must be selected before you can edit a crop.");
        }
        ValidateCropInputs();
        frmPlantCropDlg dialog(Plan(), this);
        dialog.SetupForEditCrop(m_curField, year, season, Text(cboPrevCrop),
                                TextFormat::TextToDouble(Text(edtPrevCropLegumePct)));
        ShowPlantCropDialog(dialog);
        FillCropList();
    } catch (...) {
        Rethrow("frmFarmEdit.EditSelectedCrop", "Failed editing the selected crop");
    }
}

void frmFarmEdit::ShowPlantCropDialog(frmPlantCropDlg& dialog) {
    dialog.Form_Load();
    if (m_plantCropHook) {
        m_plantCropHook(dialog);
    } else {
        dialog.exec();
    }
}

void frmFarmEdit::cmdRemCrop_Click() {
    g_logFile.BeginUserAction();
    const QTreeWidgetItem* item = lstCrops->currentItem();
    const std::string rowText = item ? item->data(0, kRowTextRole).toString().toStdString() : std::string();
    try {
        std::int32_t year = 0;
        std::string season;
        if (!GetCropSelection(year, season)) {
            g_logFile.RaiseRunTimeError("frmFarmEdit.cmdRemCrop_Click", "You must select a crop before removing it.");
        }
        m_curField->RemoveCrop(year, season);
        FillCropList();
    } catch (...) {
        ReportAndPop("frmFarmEdit.cmdRemCrop_Click", "There was an unexpected error while removing the crop", false,
                     {"lstCrops.text", rowText});
    }
}

void frmFarmEdit::cmdPurgeCrop_Click() {
    g_logFile.BeginUserAction();
    try {
        if (Globals::AskYesNo("This will remove all crops from this field. Are you sure?", "Are you sure?") !=
            static_cast<int>(MsgAnswer::Yes)) {
            return;
        }
        if (!m_curField) return;
        std::vector<std::pair<std::int32_t, std::string>> dates;
        for (int i = 0; i < lstCrops->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lstCrops->topLevelItem(i);
            dates.emplace_back(item->data(0, Qt::UserRole).toInt(),
                               item->data(0, Qt::UserRole + 1).toString().toStdString());
        }
        try {
            for (const auto& [year, season] : dates) m_curField->RemoveCrop(year, season);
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
