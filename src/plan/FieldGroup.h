#pragma once

#include <memory>
#include <string>

// A named group of fields of a plan, kept only in the older farm database.
class CFieldGroup {
public:
    void SetProperties(const std::string& farmName, const std::string& planName, const std::string& groupName,
                       const std::string& exemplarFieldName);
    std::unique_ptr<CFieldGroup> Clone() const;
    const std::string& GetGroupName() const { return m_groupName; }
    // The group's row of the older farm database.
    void LoadFromFile(const std::string& farmName, const std::string& planName, const std::string& fieldGroupName);
    void SaveToFile() const;

private:
    std::string m_farmName;
    std::string m_planName;
    std::string m_groupName;
    std::string m_exemplarFieldName;
};
