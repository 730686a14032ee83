#pragma once

#include "field/Field.h"
#include "plan/Farm.h"

#include <string>
#include <unordered_map>
#include <vector>

// The farm's fields grouped by tract name in one pass: each tract's list is
// what CFarm::GetAllFieldsInTract gives for it (each top-level field of the
// tract followed by its child fields of the tract, in the farm's order), so a
// walk of every tract stays linear in the fields.
class CFieldsByTract {
public:
    explicit CFieldsByTract(const CFarm& farm) {
        for (const auto& field : farm.Fields()) {
            m_fields[field->GetTractName()].push_back(field.get());
            for (const auto& child : field->ChildFields()) m_fields[child->GetTractName()].push_back(child.get());
        }
    }

    const std::vector<CField*>& InTract(const std::string& tractName) const {
        const auto found = m_fields.find(tractName);
        return found == m_fields.end() ? m_none : found->second;
    }

private:
    std::unordered_map<std::string, std::vector<CField*>> m_fields;
    std::vector<CField*> m_none;
};
