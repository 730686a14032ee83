#pragma once

#include "field/Field.h"
#include "plan/FieldGroup.h"
#include "plan/Tract.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// What the farm keeps of the objects removed from it until the next save into
// the older farm database.
using FarmDeletedObject = std::variant<std::unique_ptr<CTract>, std::unique_ptr<CField>>;

// The farm of the open plan: farm-level data and the ordered lists of its
// fields, tracts and field groups, with unique names on adding.
class CFarm {
public:
    // A new farm takes its location and report options from the preferences.
    CFarm();
    ~CFarm();
    CFarm(const CFarm&) = delete;
    CFarm& operator=(const CFarm&) = delete;

    void GetData(std::string& farmName, std::string& planName, std::string& location, std::string& hupCode,
                 bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives,
                 bool& showSoilLoss) const;
    void SetUserEnteredData(const std::string& farmName, const std::string& planName, const std::string& location,
                            const std::string& hupCode, bool showSoils, bool showCrops, bool showWarnings,
                            bool showNarratives, bool showSoilLoss, double utmNorthing, double utmEasting,
                            std::int32_t utmZone);
    void UpdateFarmAndPlanNames(const std::string& farmName, const std::string& planName);
    const std::string& GetFarmName() const { return m_FarmName; }
    const std::string& GetLocation() const { return m_Location; }
    const std::string& GetHupCode() const { return m_hupCode; }
    std::string GetNarrativeId() const { return std::to_string(m_NarrativeId); }
    void SetNarrativeId(std::int32_t id) { m_NarrativeId = id; }
    void GetUTM(double& northing, double& easting, std::int32_t& zone) const;
    void GetFarmSummaryOptions(bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives,
                               bool& showSoilLoss) const;

    // Tracts.
    void GetTractNames(std::vector<std::string>& names, std::int32_t& count) const;
    void AddTract(const std::string& tractName, const std::string& fsaNumber, const std::string& location,
                  const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue);
    void GetTractData(const std::string& tractName, std::string& fsaNumber, std::string& location,
                      std::string& hupCode, std::string& landOwner, std::int16_t& revisionValue) const;
    void SetTractData(const std::string& curName, const std::string& newName, const std::string& fsaNumber,
                      const std::string& location, const std::string& hupCode, const std::string& landOwner,
                      std::int16_t revisionValue);
    CTract* GetTract(const std::string& tractName) const;
    void RemoveTract(const std::string& tractName);
    void AddTractObject(std::unique_ptr<CTract> tract);
    std::vector<CTract*> GetTracts() const;
    std::int32_t GetNumTracts() const { return static_cast<std::int32_t>(m_tracts.size()); }
    std::vector<std::unique_ptr<CTract>>& GetAllTracts() { return m_tracts; }

    // Fields.
    void AddField(std::unique_ptr<CField> field);
    bool IsFieldPresent(const std::string& compoundName) const;
    CField* GetField(const std::string& tractName, const std::string& fieldName) const;
    void RemoveField(const std::string& tractName, const std::string& fieldName);
    void AddFieldObject(std::unique_ptr<CField> field);
    void RemoveAllFields();
    bool AreFieldsDefined() const { return !m_fields.empty(); }
    // Each top-level field followed by its child fields.
    void GetAllFields(std::vector<CField*>& fields) const;
    std::vector<CField*> GetAllFieldsInTract(const std::string& tractName) const;
    void GetFieldsInTract(const std::string& tractName, std::vector<std::string>& names, std::int32_t& count) const;
    void GetAllFieldNames(std::vector<std::string>& names, std::int32_t& count) const;
    const std::vector<std::unique_ptr<CField>>& Fields() const { return m_fields; }

    void AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                         const std::string& lastSeason);

    // Natural order.
    void SortTracts();
    void SortFields();

    // Deep copy.
    void CopyFieldGroups(const std::vector<std::unique_ptr<CFieldGroup>>& groups);
    void CopyTracts(const std::vector<std::unique_ptr<CTract>>& tracts);
    void CopyDeleteList(const std::vector<FarmDeletedObject>& deleted);
    void CopyFields(const std::vector<std::unique_ptr<CField>>& fields);
    std::unique_ptr<CFarm> Clone() const;

    const std::vector<FarmDeletedObject>& DeleteList() const { return m_deleteList; }
    std::vector<std::unique_ptr<CFieldGroup>>& FieldGroups() { return m_fieldGroups; }

private:
    bool IsTractPresent(const std::string& tractName) const;
    std::int32_t GetTractIndex(const std::string& tractName) const;

    std::string m_FarmName = "New Farm";
    std::string m_PlanName;
    std::string m_Location;
    std::int32_t m_NarrativeId = -1;
    std::string m_hupCode = "0";
    bool m_showSoils = false;
    bool m_showCrops = false;
    bool m_showWarnings = false;
    bool m_showNarratives = false;
    bool m_showSoilLoss = false;
    std::int32_t m_utmZone = 17;
    double m_utmNorthing = 0;
    double m_utmEasting = 0;
    std::vector<std::unique_ptr<CField>> m_fields;
    std::vector<std::unique_ptr<CTract>> m_tracts;
    std::vector<std::unique_ptr<CFieldGroup>> m_fieldGroups;
    std::vector<FarmDeletedObject> m_deleteList;
};
