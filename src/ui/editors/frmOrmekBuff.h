#pragma once

#include "field/Field.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The buffer strips of one field. The dialog edits copies of the field's
// buffers; OK hands its list to the field, Cancel leaves the field alone.
class frmOrmekBuff : public QDialog {
public:
    explicit frmOrmekBuff(QWidget* parent = nullptr);
    ~frmOrmekBuff() override;

    // Takes copies of the field's buffers and shows them; a failure is
    // shown at once.
    void Setup(CField& field);
    // Inserts the buffer before the first one dated later.
    void AddBuffer(std::unique_ptr<CBuffer> buffer);

    // The full text of a list row (a tab between date and size).
    static constexpr int kRowTextRole = Qt::UserRole + 2;
    std::string RowText(int row) const;

    QLabel* lblTractFieldName = nullptr;
    QListWidget* lstBuffers = nullptr;
    QLineEdit* edtLength = nullptr;
    QLineEdit* edtWidth = nullptr;
    QComboBox* cboMonth = nullptr;
    QComboBox* cboYear = nullptr;
    QCheckBox* chkNew = nullptr;
    QLabel* lblAcres = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the title-bar close run Cancel.
    void reject() override;

private:
    void BuildWindow();
    [[noreturn]] void Refuse(QWidget* input, const std::string& message);
    void UpdateWindow();
    static std::string FormatBufferRow(const CBuffer& buffer);
    void ShowBuffer(const CBuffer& buffer);
    void ValidateBufferInputs(double& length, double& width, std::int16_t& month, std::int16_t& year, bool& isNew);
    void lstBuffers_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    CField* m_field = nullptr;
    CField::BufferList m_buffers;
};
