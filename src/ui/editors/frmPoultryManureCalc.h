#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class CManureStorage;
class QLabel;
class QLineEdit;
class QPushButton;

// Works out the yearly manure of one poultry group of the shown storage,
// per flock cycle, in the storage's units ("tons" or "kgal"). Calculate and
// OK write into the group of the live storage; Cancel puts back the values
// the dialog was set up with.
class frmPoultryManureCalc : public QDialog {
public:
    explicit frmPoultryManureCalc(QWidget* parent = nullptr);

    // Keeps the group's values, the units text and the storage; touches no
    // control.
    void Setup(const std::string& animalGroupName, std::int32_t numBirds, double numCycles, double prodFactor,
               const std::string& units, double totalProduction, CManureStorage& storage);
    // Shows the values set up.
    void Form_Load();

    QLabel* lblNumBirds = nullptr;
    QLineEdit* edtNumCycles = nullptr;
    QLineEdit* edtProdFactor = nullptr;
    QLabel* lblProdUnits = nullptr;
    QLineEdit* edtTotalProd = nullptr;
    QLabel* lblTotalUnits = nullptr;
    QPushButton* cmdCalculate = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the title-bar close run Cancel with its question.
    void reject() override;

private:
    void UpdateDialog();
    void ValidateUserInputs();
    void cmdCalculate_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    std::string m_AnimalGroupName;
    std::int32_t m_numBirds = 0;
    double m_numCycles = 0;
    double m_prodFactor = 0;
    std::string m_units;
    double m_totalProduction = 0;
    double m_receivedNumCycles = 0;
    double m_receivedProdFactor = 0;
    double m_receivedTotalProduction = 0;
    CManureStorage* m_storage = nullptr;
};
