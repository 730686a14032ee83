/*
 * Holds the farm, plan, group and exemplar field names of one field group. Clone builds a fresh
 * object and fills it through SetProperties, so the copy carries the same four names.
 */
#include "FieldGroup.h"

#include "core/LogFile.h"

void CFieldGroup::SetProperties(const std::string& farmName, const std::string& planName, const std::string& groupName,
                                const std::string& exemplarFieldName) {
    m_farmName = farmName;
    m_planName = planName;
    m_groupName = groupName;
    m_exemplarFieldName = exemplarFieldName;
}

std::unique_ptr<CFieldGroup> CFieldGroup::Clone() const {
    try {
        auto copy = std::make_unique<CFieldGroup>();
        copy->SetProperties(m_farmName, m_planName, m_groupName, m_exemplarFieldName);
        return copy;
    } catch (...) {
        Rethrow("CFieldGroup.Clone", "There was a problem cloning a field group object");
    }
}
