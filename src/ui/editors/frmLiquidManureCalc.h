#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class CManureStorage;
class QLabel;
class QLineEdit;
class QPushButton;

// Works out the yearly liquid manure, in kgal, of one non-poultry animal
// group of the shown storage: the animals' manure plus their waste water.
// Calculate and OK write into the group of the live storage; Cancel puts
// back the values the dialog was set up with.
class frmLiquidManureCalc : public QDialog {
public:
    explicit frmLiquidManureCalc(QWidget* parent = nullptr);

    // Stores the group's liquid production from its factors, then keeps the
    // values given (the total as given) and the storage.
    void Setup(const std::string& animalGroupName, std::int32_t numAnimals, double pctConfined, double avgWeight,
               double prodFactor, double wasteWater, double totalProduction, CManureStorage& storage);
    // Shows the values set up.
    void Form_Load();

    // Frame "Animal Production".
    QLabel* lblNumAnimals = nullptr;
    QLabel* lblPctConfined = nullptr;
    QLineEdit* edtAvgWt = nullptr;
    QLineEdit* edtProdFactor = nullptr;
    QLabel* lblAnimalManure = nullptr;
    // Frame "Waste Water".
    QLabel* lblNumAnimalsWW = nullptr;
    QLineEdit* edtGalPerDay = nullptr;
    QLabel* lblWasteWater = nullptr;
    // Frame "Total Production".
    QLabel* lblTotalAnimalManure = nullptr;
    QLabel* lblTotalWasteWater = nullptr;
    QLineEdit* edtTotalProduced = nullptr;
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
    double m_wasteWater = 0;
    double m_totalProduction = 0;
    double m_animalPart = 0;
    double m_wasteWaterPart = 0;
    double m_receivedAvgWeight = 0;
    double m_receivedProdFactor = 0;
    double m_receivedWasteWater = 0;
    double m_receivedTotalProduction = 0;
    CManureStorage* m_storage = nullptr;
};
