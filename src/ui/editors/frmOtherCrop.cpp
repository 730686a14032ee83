/*
 * Lists the crops in the user-crop object on the left and edits one crop's name, units and P2O5
 * multiplier on the right. Selecting a row copies that crop's stored values into the edits. Add
 * validates the edits and adds the crop to the object, Remove deletes the selected name, and both
 * then rebuild the list from the object. ShowModal is the entry point: it constructs the dialog,
 * fills the list through Form_Load, and runs it modally.
 */
#include "frmOtherCrop.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/UserCropsFile.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

frmOtherCrop::frmOtherCrop(CUserCropsFile& userCrops, QWidget* parent) : QDialog(parent), m_userCrops(userCrops) {
    setObjectName("frmOtherCrop");
    setWindowTitle("User Defined Crops");

    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    lstCropNames = Named(new QListWidget(this), "lstCropNames");
    // Wide enough for a sample crop name plus 24 pixels.
    lstCropNames->setMinimumWidth(QFontMetrics(lstCropNames->font()).horizontalAdvance("A crop name of some length") +
                                  24);
    left->addWidget(Caption(this, "Crop &Names", lstCropNames));
    left->addWidget(lstCropNames, 1);
    body->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    edtCropName = NewEdit(this, "edtCropName", "A crop name of some length", true);
    edtUnits = NewEdit(this, "edtUnits", "bushels per acre", true);
    edtPRemMult = NewEdit(this, "edtPRemMult", "9999.9999");
    form->addRow(Caption(this, "&Crop Name:", edtCropName), edtCropName);
    form->addRow(Caption(this, "&Yield Units:", edtUnits), edtUnits);
    form->addRow(Caption(this, "&P2O5 removal per unit yield:", edtPRemMult), edtPRemMult);
    right->addLayout(form);
    auto* commands = new QHBoxLayout;
    cmdAdd = NewButton(this, "cmdAdd", "&Add");
    cmdRemove = NewButton(this, "cmdRemove", "&Remove");
    commands->addStretch();
    commands->addWidget(cmdAdd);
    commands->addWidget(cmdRemove);
    right->addLayout(commands);
    right->addStretch();
    body->addLayout(right, 1);
    top->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    cmdOk = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOk");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOk, cmdCancel);

    // A current row of -1 means nothing is selected, and that case never reaches the handler.
    connect(lstCropNames, &QListWidget::itemSelectionChanged, this, [this] {
        if (lstCropNames->currentRow() >= 0) lstCropNames_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmOtherCrop::ShowModal(CUserCropsFile& userCrops, QWidget* parent) {
    frmOtherCrop dialog(userCrops, parent);
    dialog.Form_Load();
    dialog.exec();
}

void frmOtherCrop::Form_Load() {
    Act("frmOtherCrop.Form_Load", "There was a problem loading the user crop edit dialog",
        [this] { UpdateCropList(); });
}

// Rebuilds the list from the object's names, using the count the object returns. names.at throws
// if that count is larger than the vector, and the catch reports it with this method's context.
void frmOtherCrop::UpdateCropList() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        m_userCrops.GetUserDefinedCrops(names, count);
        {
            // Blocking signals stops each clear and insert from firing the selection handler. Only
            // the setCurrentRow(0) that follows, outside the block, shows a crop, namely the
            // first. With an empty list the edits keep whatever they held.
            const QSignalBlocker block(lstCropNames);
            lstCropNames->clear();
            for (std::int32_t i = 0; i < count; ++i) {
                lstCropNames->addItem(QString::fromStdString(names.at(static_cast<std::size_t>(i))));
            }
        }
        if (lstCropNames->count() > 0) lstCropNames->setCurrentRow(0);
    } catch (...) {
        Rethrow("frmOtherCrop.UpdateCropList", "There was a problem updating the crop list");
    }
}

void frmOtherCrop::ShowSelectedCrop(const std::string& name, const std::string& units, const std::string& pRemMult) {
    SetText(edtCropName, name);
    SetText(edtUnits, units);
    SetText(edtPRemMult, pRemMult);
}

void frmOtherCrop::lstCropNames_Click() {
    Act("frmOtherCrop.lstCropNames_Click", "There was a problem selecting the crop", [this] {
        const QListWidgetItem* item = lstCropNames->currentItem();
        // Returns quietly with no item, an unselected item, or blank text, so the edits are left
        // as they are.
        if (item == nullptr || !item->isSelected() || item->text().isEmpty()) return;
        const std::string name = item->text().toStdString();
        ShowSelectedCrop(name, m_userCrops.GetUnits(name), TextFormat::NumberToText(m_userCrops.GetPRemMult(name)));
    });
}

void frmOtherCrop::ValidateInputs() {
    try {
        // The raise does not return, so each failed check ends validation with focus on the
        // offending box.
        auto refuse = [](QLineEdit* box, const char* message) {
            box->setFocus();
            g_logFile.RaiseRunTimeError("frmOtherCrop.ValidateInputs", message);
        };
        if (!Globals::IsTextEntered(Text(edtCropName))) refuse(edtCropName, "A crop name must be entered.");
        // Members are written as each check passes, so a failure on a later box still leaves the
        // earlier members updated.
        m_CropName = Text(edtCropName);
        if (!Globals::IsTextEntered(Text(edtUnits))) refuse(edtUnits, "Yield units must be entered.");
        m_CropUnits = Text(edtUnits);
        if (!Globals::IsNonNegativeNumber(Text(edtPRemMult))) {
            refuse(edtPRemMult, "P2O5 removal multiplier must be a number >= 0");
        }
        // The multiplier is kept as text. cmdAdd_Click converts it back to a number.
        m_PRemMult = TextFormat::NumberToText(Number(edtPRemMult));
    } catch (...) {
        Rethrow("frmOtherCrop.ValidateInputs", "There was a problem reading the entered values");
    }
}

// Changes only the in-memory crop object. The file is written on OK, and Cancel reloads it, which
// drops this addition.
void frmOtherCrop::cmdAdd_Click() {
    Act("frmOtherCrop.cmdAdd_Click", "There was a problem adding the crop", [this] {
        ValidateInputs();
        m_userCrops.AddCropToList(m_CropName, m_CropUnits, TextFormat::TextToDouble(m_PRemMult));
        UpdateCropList();
    });
}

void frmOtherCrop::cmdRemove_Click() {
    Act("frmOtherCrop.cmdRemove_Click", "There was a problem removing the selected crop", [this] {
        const QListWidgetItem* item = lstCropNames->currentItem();
        // Raises when no crop is selected, so RemoveCrop is never called with a missing or blank
        // name.
        if (item == nullptr || !item->isSelected() || item->text().isEmpty()) {
            g_logFile.RaiseRunTimeError("frmOtherCrop.cmdRemove_Click",
                                        "A crop must be selected before you can remove it.");
        }
        m_userCrops.RemoveCrop(item->text().toStdString());
        UpdateCropList();
    });
}

void frmOtherCrop::cmdOk_Click() {
    Act("frmOtherCrop.cmdOk_Click", "There was a problem reading the crop inputs", [this] {
        // accept runs only after SaveToFile returns, so a failed save keeps the dialog open.
        m_userCrops.SaveToFile();
        accept();
    });
}

void frmOtherCrop::reject() { cmdCancel_Click(); }

void frmOtherCrop::cmdCancel_Click() {
    Act("frmOtherCrop.cmdCancel_Click", "There was a problem cancelling the changes", [this] {
        // If the user declines, the dialog stays open with its edits. If the user confirms, the
        // object is reloaded from the file, discarding every Add and Remove since the last save.
        if (!ConfirmCancel()) return;
        m_userCrops.LoadFromFile();
        // Qualified so it does not re-enter the reject override, which routes to this handler.
        QDialog::reject();
    });
}
