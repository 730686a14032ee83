/*
 * Edits a working copy of one field's buffers in a dialog and writes it back to the field only
 * when OK is pressed. Setup clones the field's buffers into m_buffers, and UpdateWindow rebuilds
 * the list and the acres total from that copy. Choosing a row loads that buffer into the edit
 * controls, Add builds a buffer from the controls and inserts it in date order, and Remove erases
 * the chosen row. List row i always matches m_buffers[i], because the list is rebuilt from the
 * vector, in order, after each change. OK hands the copy to the field through ReplaceBuffers,
 * while Cancel or closing the dialog discards it.
 */
#include "frmOrmekBuff.h"

#include "EditorControls.h"
#include "core/InputChecks.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "ui/common/FormHelpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

using Globals::g_logFile;
using namespace EditorControls;

namespace {

// Width the text before the tab is padded to, so that sizes line up in one column under the
// heading.
constexpr int kSizeColumn = 16;

// Pads the part before the first tab with spaces to at least kSizeColumn characters, and always
// adds at least one space. For example, "03/2021 new " (12 chars) becomes 16 chars, and a 20-char
// head becomes 21. A row with no tab is returned unchanged.
QString Displayed(const std::string& row) {
    const std::size_t tab = row.find('\t');
    if (tab == std::string::npos) return QString::fromStdString(row);
    std::string head = row.substr(0, tab);
    head.resize(std::max<std::size_t>(head.size() + 1, kSizeColumn), ' ');
    return QString::fromStdString(head + row.substr(tab + 1));
}

}  // namespace

frmOrmekBuff::frmOrmekBuff(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOrmekBuff");
    setWindowTitle("ORMEK Buffers");
    BuildWindow();
}

frmOrmekBuff::~frmOrmekBuff() = default;

void frmOrmekBuff::BuildWindow() {
    auto* top = new QVBoxLayout(this);
    lblTractFieldName = NewLabel(this, "lblTractFieldName", "Tract:Field");
    top->addWidget(lblTractFieldName);

    // The heading and the list share one fixed-width font, so the space padding lines up the
    // columns.
    QFont fixed("Courier");
    fixed.setStyleHint(QFont::TypeWriter);
    auto* heading = NewLabel(this, nullptr, "");
    heading->setFont(fixed);
    heading->setText(Displayed("mm/yyyy\tl x w"));
    lstBuffers = Named(new QListWidget(this), "lstBuffers");
    lstBuffers->setFont(fixed);
    lstBuffers->setAccessibleName("Buffers");
    // Minimum list width is kSizeColumn + 12, which is 28 of the wide 'W' glyph.
    lstBuffers->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(kSizeColumn + 12, 'W')));
    top->addWidget(heading);
    top->addWidget(lstBuffers, 1);

    auto* grid = new QGridLayout;
    edtLength = NewEdit(this, "edtLength", "99999.99");
    edtWidth = NewEdit(this, "edtWidth", "99999.99");
    cboMonth = Named(new QComboBox(this), "cboMonth");
    for (int month = 1; month <= 12; ++month) cboMonth->addItem(QString::number(month));
    // Leaves no month chosen until a buffer is shown or the user picks one.
    cboMonth->setCurrentIndex(-1);
    cboYear = Named(new QComboBox(this), "cboYear");
    chkNew = Named(new QCheckBox("&New", this), "chkNew");
    grid->addWidget(Caption(this, "&length (ft):", edtLength), 0, 0);
    grid->addWidget(edtLength, 0, 1);
    grid->addWidget(Caption(this, "&width (ft):", edtWidth), 0, 2);
    grid->addWidget(edtWidth, 0, 3);
    grid->addWidget(Caption(this, "&month:", cboMonth), 1, 0);
    grid->addWidget(cboMonth, 1, 1);
    grid->addWidget(Caption(this, "&year:", cboYear), 1, 2);
    grid->addWidget(cboYear, 1, 3);
    grid->addWidget(chkNew, 2, 0);
    grid->setColumnStretch(4, 1);
    top->addLayout(grid);

    auto* acres = new QHBoxLayout;
    lblAcres = NewLabel(this, "lblAcres", "Acres");
    lblAcres->setMinimumWidth(QFontMetrics(lblAcres->font()).horizontalAdvance("9999.99") + 4);
    acres->addWidget(NewLabel(this, nullptr, "Acres removed from production:"));
    acres->addWidget(lblAcres);
    acres->addStretch();
    top->addLayout(acres);

    auto* listButtons = new QHBoxLayout;
    cmdAdd = NewButton(this, "cmdAdd", "&Add");
    cmdRemove = NewButton(this, "cmdRemove", "&Remove");
    listButtons->addWidget(cmdAdd);
    listButtons->addWidget(cmdRemove);
    listButtons->addStretch();
    top->addLayout(listButtons);

    auto* buttons = new QDialogButtonBox(this);
    cmdOK = Named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "cmdOK");
    cmdCancel = Named(buttons->addButton("Cancel", QDialogButtonBox::RejectRole), "cmdCancel");
    top->addWidget(buttons);
    SetUpButtons(*this, cmdOK, cmdCancel);

    // Reacts only when the current item is really selected. UpdateWindow blocks these signals
    // while it rebuilds the list.
    connect(lstBuffers, &QListWidget::itemSelectionChanged, this, [this] {
        const QListWidgetItem* item = lstBuffers->currentItem();
        if (item != nullptr && item->isSelected()) lstBuffers_Click();
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// Focus moves first so the user is left on the control that failed the check.
void frmOrmekBuff::Refuse(QWidget* input, const std::string& message) {
    input->setFocus();
    g_logFile.RaiseRunTimeError("frmOrmekBuff.ValidateBufferInputs", message);
}

// Returns the unpadded row text stored under kRowTextRole, or an empty string when the row does
// not exist.
std::string frmOrmekBuff::RowText(int row) const {
    const QListWidgetItem* item = lstBuffers->item(row);
    return item ? item->data(kRowTextRole).toString().toStdString() : std::string();
}

// m_field is kept for cmdOK_Click, so the field must still exist when OK is pressed. Buffers are
// cloned, so edits do not touch the field before OK. The year choices run from 2000 to 2035.
void frmOrmekBuff::Setup(CField& field) {
    Act("frmOrmekBuff.Setup", "Failed loading window", [this, &field] {
        m_field = &field;
        m_buffers.clear();
        for (const auto& buffer : field.GetBuffers()) m_buffers.push_back(buffer->Clone());
        std::vector<std::string> years;
        for (int year = 2000; year <= 2035; ++year) years.push_back(std::to_string(year));
        FillCombo(cboYear, years);
        SetText(lblTractFieldName, field.GetFieldAndTractName());
        UpdateWindow();
    });
}

// Signals are blocked so that clear, addItem and setCurrentRow do not call lstBuffers_Click.
// Instead, row 0 is shown directly below, and the acres label shows the total of every buffer.
void frmOrmekBuff::UpdateWindow() {
    try {
        const QSignalBlocker block(lstBuffers);
        lstBuffers->clear();
        double acres = 0;
        for (const auto& buffer : m_buffers) {
            const std::string row = FormatBufferRow(*buffer);
            auto* item = new QListWidgetItem(Displayed(row));
            item->setData(kRowTextRole, QString::fromStdString(row));
            lstBuffers->addItem(item);
            acres += buffer->GetAcres();
        }
        Show(lblAcres, acres, "###.##");
        // Clears the selection before choosing row 0. With no buffers, nothing is selected and the
        // edit controls keep their last values.
        lstBuffers->setCurrentRow(-1);
        if (!m_buffers.empty()) {
            lstBuffers->setCurrentRow(0);
            ShowBuffer(*m_buffers.front());
        }
    } catch (...) {
        Rethrow("frmOrmekBuff.UpdateWindow", "Failed updating dialog window");
    }
}

// Builds the stored row as date, then "new" or "----", then a tab, then length x width. The text
// before the tab is what Displayed pads into the first column.
std::string frmOrmekBuff::FormatBufferRow(const CBuffer& buffer) {
    try {
        double length = 0;
        double width = 0;
        std::int16_t month = 0;
        std::int16_t year = 0;
        bool isNew = false;
        buffer.GetData(length, width, month, year, isNew);
        return TextFormat::Format(month, "00") + "/" + TextFormat::Format(year, "0000") + " " +
               (isNew ? "new" : "----") + " \t" + TextFormat::Format(length, "####") + "x" +
               TextFormat::Format(width, "####");
    } catch (...) {
        Rethrow("frmOrmekBuff.FormatBufferRow", "There was a problem formatting a row of the buffer list");
    }
}

void frmOrmekBuff::ShowBuffer(const CBuffer& buffer) {
    try {
        double length = 0;
        double width = 0;
        std::int16_t month = 0;
        std::int16_t year = 0;
        bool isNew = false;
        buffer.GetData(length, width, month, year, isNew);
        SetText(edtLength, TextFormat::NumberToText(length));
        SetText(edtWidth, TextFormat::NumberToText(width));
        Globals::SelectComboboxItem(*cboMonth, std::to_string(month));
        // A year outside the combo's list finds no index, so the combo is left with no year
        // chosen.
        const int yearIndex = cboYear->findText(QString::number(year));
        if (yearIndex >= 0) {
            cboYear->setCurrentIndex(yearIndex);
        } else {
            // A year outside the list is shown as it is.
            cboYear->setCurrentIndex(-1);
        }
        chkNew->setChecked(isNew);
    } catch (...) {
        Rethrow("frmOrmekBuff.ShowBuffer", "Failed displaying a buffer's data");
    }
}

void frmOrmekBuff::lstBuffers_Click() {
    Act("frmOrmekBuff.lstBuffers_Click", "Failed selecting buffer", [this] {
        const int row = lstBuffers->currentRow();
        // Also skips rows with empty display text, not only indexes outside m_buffers.
        if (row < 0 || row >= static_cast<int>(m_buffers.size()) || lstBuffers->item(row)->text().isEmpty()) return;
        ShowBuffer(*m_buffers[static_cast<std::size_t>(row)]);
    });
}

// Checks length, width, month and year in that order, then fills the out-parameters from the
// controls. Month and year are parsed as a double and then converted to an integer.
void frmOrmekBuff::ValidateBufferInputs(double& length, double& width, std::int16_t& month, std::int16_t& year,
                                        bool& isNew) {
    try {
        if (!Globals::IsPositiveNumber(Text(edtLength))) {
            Refuse(edtLength, "Buffer length must be a number greater than zero.");
        }
        if (!Globals::IsPositiveNumber(Text(edtWidth)))
            Refuse(edtWidth, "Buffer width must be a number greater than zero.");
        // Month must fall within 1 to 12, matching the combo's items.
        if (!Globals::IsNumberInRange(1, 12, Text(cboMonth))) Refuse(cboMonth, "Buffer month must be 1-12");
        if (!Globals::IsPositiveNumber(Text(cboYear))) Refuse(cboYear, "Buffer year must be selected.");
        length = Number(edtLength);
        width = Number(edtWidth);
        month = TextFormat::ToInteger(TextFormat::TextToDouble(Text(cboMonth)));
        year = TextFormat::ToInteger(TextFormat::TextToDouble(Text(cboYear)));
        isNew = chkNew->isChecked();
    } catch (...) {
        Rethrow("frmOrmekBuff.ValidateBufferInputs", "There was a problem validating buffer inputs");
    }
}

// Inserts before the first buffer whose date is later, so m_buffers stays sorted by date. A buffer
// dated the same as existing ones goes after them, and with an empty vector it is simply appended.
void frmOrmekBuff::AddBuffer(std::unique_ptr<CBuffer> buffer) {
    try {
        const auto date = buffer->GetDate();
        for (auto it = m_buffers.begin(); it != m_buffers.end(); ++it) {
            if ((*it)->GetDate() > date) {
                m_buffers.insert(it, std::move(buffer));
                return;
            }
        }
        m_buffers.push_back(std::move(buffer));
    } catch (...) {
        Rethrow("frmOrmekBuff.AddBuffer", "There was a problem adding a buffer to the field");
    }
}

// After adding, UpdateWindow selects row 0 again, not the new buffer, and loads row 0 into the
// edit controls.
void frmOrmekBuff::cmdAdd_Click() {
    Act("frmOrmekBuff.cmdAdd_Click", "Failed adding buffer", [this] {
        double length = 0;
        double width = 0;
        std::int16_t month = 0;
        std::int16_t year = 0;
        bool isNew = false;
        ValidateBufferInputs(length, width, month, year, isNew);
        auto buffer = std::make_unique<CBuffer>();
        buffer->SetData(length, width, month, year, isNew);
        AddBuffer(std::move(buffer));
        UpdateWindow();
    });
}

void frmOrmekBuff::cmdRemove_Click() {
    Act("frmOrmekBuff.cmdRemove_Click", "Failed removing buffer", [this] {
        const int row = lstBuffers->currentRow();
        // Erases only when the current row is also selected. UpdateWindow runs in either case and
        // reselects row 0.
        if (row >= 0 && row < static_cast<int>(m_buffers.size()) && lstBuffers->item(row)->isSelected()) {
            m_buffers.erase(m_buffers.begin() + row);
        }
        UpdateWindow();
    });
}

// Ownership of the working copy moves to the field. Clearing afterwards leaves the moved-from
// vector in a known empty state. If m_field is null, the edits are dropped but the dialog is still
// accepted.
void frmOrmekBuff::cmdOK_Click() {
    Act("frmOrmekBuff.cmdOK_Click", "Failed committing buffer changes to the field", [this] {
        if (m_field != nullptr) m_field->ReplaceBuffers(std::move(m_buffers));
        m_buffers.clear();
        accept();
    });
}

// Escape and window close come through here, so every cancel path goes through cmdCancel_Click and
// leaves the field untouched.
void frmOrmekBuff::reject() { cmdCancel_Click(); }

// Calls the base reject directly, since calling reject() here would re-enter the override above.
void frmOrmekBuff::cmdCancel_Click() { QDialog::reject(); }
