#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class CManureStorage;
class QLabel;
class QLineEdit;
class QPushButton;

// Works out the yearly dry manure, in tons, of one non-poultry animal group
// of the shown storage from the animals' average weight and production
// factor. Calculate and OK write into the group of the live storage; Cancel
// puts back the values the dialog was set up with.
class frmDryManureCalc : public QDialog {
public:
    explicit frmDryManureCalc(QWidget* parent = nullptr);

    // Keeps the group's values and the storage; touches no control.
    void Setup(const std::string& animalGroupName, std::int32_t numAnimals, double pctConfined, double avgWeight,
               double prodFactor, double totalProduction, CManureStorage& storage);
    // Shows the values set up.
    void Form_Load();

    QLabel* lblNumAnimals = nullptr;
    QLabel* lblPctConfined = nullptr;
    QLineEdit* edtAvgWt = nullptr;
    QLineEdit* edtProdFactor = nullptr;
    QLineEdit* edtTotalProduction = nullptr;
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
    std::int32_t m_numAnimals = 0;
    double m_pctConfined = 0;
    double m_avgWeight = 0;
    double m_prodFactor = 0;
    double m_totalProduction = 0;
    double m_receivedAvgWeight = 0;
    double m_receivedProdFactor = 0;
    double m_receivedTotalProduction = 0;
    CManureStorage* m_storage = nullptr;
};
