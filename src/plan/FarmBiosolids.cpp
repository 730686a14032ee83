/*
 * Keeps the farm's list of biosolids. Lookups match names exactly, adding refuses a duplicate
 * name, updating changes values in place, and removal is refused while any field's applications
 * use the biosolid. A removed biosolid loses its owner and goes to the delete list, so a later
 * save into the farm database can carry out the removal. Whole-list operations copy the list for
 * the editor's Cancel, put a list back, deep-copy another list and read the list from a plan text
 * file; each one points every entry at this farm once the new list is in place.
 */
#include "Farm.h"

#include "core/LogFile.h"
#include "core/SharedState.h"

using Globals::g_logFile;

// On an empty list the count is 0 and `names` is left holding whatever it had before; it is
// replaced only when there is at least one name.
void CFarm::GetBiosolidNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        for (const auto& biosolid : m_biosolids) result.push_back(biosolid->GetName());
        count = static_cast<std::int32_t>(result.size());
        if (count > 0) names = std::move(result);
    } catch (...) {
        Rethrow("CFarm.GetBiosolidNames", "There was an unexpected problem getting the biosolid names in the farm");
    }
}

// A linear search with an exact, case-sensitive compare that returns the first match; AddBiosolid
// keeps names unique, so there is at most one.
CBiosolid* CFarm::GetBiosolid(const std::string& name) const {
    try {
        for (const auto& biosolid : m_biosolids) {
            if (biosolid->GetName() == name) return biosolid.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CFarm.GetBiosolid", "There was an unexpected problem getting biosolid " + name, {"name", name});
    }
}

bool CFarm::IsBiosolidPresent(const std::string& name) const {
    try {
        return GetBiosolid(name) != nullptr;
    } catch (...) {
        Rethrow("CFarm.IsBiosolidPresent", "There was a problem checking for biosolid " + name + "in the farm",
                {"name", name});
    }
}

void CFarm::AddBiosolid(const BiosolidData& data) {
    constexpr const char* kProc = "CFarm.AddBiosolid";
    try {
        // A duplicate name is refused before anything is built, so the list is unchanged.
        if (IsBiosolidPresent(data.name)) {
            g_logFile.RaiseRunTimeError(
                kProc, "A biosolid called " + data.name + " is already defined. New biosolids need unique names.");
        }
        auto biosolid = std::make_unique<CBiosolid>();
        // The new biosolid joins the list only after its data and owner are set; if SetData fails,
        // the unique_ptr destroys it and the list stays as it was.
        biosolid->SetData(data);
        biosolid->SetOwner(this);
        m_biosolids.push_back(std::move(biosolid));
    } catch (...) {
        Rethrow(kProc, "There was a problem adding the biosolid to the farm", {"name", data.name});
    }
}

void CFarm::UpdateBiosolid(const BiosolidData& data) {
    constexpr const char* kProc = "CFarm.UpdateBiosolid";
    try {
        CBiosolid* biosolid = GetBiosolid(data.name);
        if (biosolid == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "There is no biosolid named " + data.name + " defined for the farm.");
        }
        // The name stays as it is.
        BiosolidData changed = data;
        changed.name = biosolid->GetName();
        biosolid->SetData(changed);
    } catch (...) {
        Rethrow(kProc, "There was a problem updating the biosolid", {"name", data.name});
    }
}

void CFarm::RemoveBiosolid(const std::string& name) {
    constexpr const char* kProc = "CFarm.RemoveBiosolid";
    try {
        // The use check covers every field of the farm, so a biosolid that still has applications
        // stays in the list.
        if (IsBiosolidUsed(name)) {
            g_logFile.RaiseRunTimeError(kProc, "Biosolid " + name +
                                                   " cannot be removed while there are applications using it in the "
                                                   "plan. Remove all applications of " +
                                                   name + " first.");
        }
        for (auto it = m_biosolids.begin(); it != m_biosolids.end(); ++it) {
            if ((*it)->GetName() == name) {
                (*it)->SetOwner(nullptr);
                // Moving the unique_ptr leaves a null slot that erase then drops; the return is
                // needed because erase invalidates the iterator.
                m_deleteList.emplace_back(std::move(*it));
                m_biosolids.erase(it);
                return;
            }
        }
        // Reached only when no name matched.
        g_logFile.RaiseRunTimeError(kProc, "No biosolid called " + name + " is defined for this farm.");
    } catch (...) {
        Rethrow(kProc, "There was a problem removing biosolid " + name, {"name", name});
    }
}

// Each entry is copied with MakeCopy, so the editor can change the copies while the farm's own
// objects stay untouched.
BiosolidList CFarm::MakeCopyOfBiosolidCollection() const {
    try {
        BiosolidList copies;
        for (const auto& biosolid : m_biosolids) copies.push_back(biosolid->MakeCopy());
        return copies;
    } catch (...) {
        Rethrow("CFarm.MakeCopyOfBiosolidCollection",
                "There was a problem making a backup copy of the farm's biosolids");
    }
}

void CFarm::ReplaceBiosolids(BiosolidList biosolids) {
    try {
        // All entries are checked before the move, so a list with a null entry leaves the current
        // list in place.
        for (const auto& biosolid : biosolids) {
            if (!biosolid) {
                g_logFile.RaiseRunTimeError("CFarm.ReplaceBiosolids", "The biosolid list has an empty entry.");
            }
        }
        // The old list's objects are destroyed by this assignment.
        m_biosolids = std::move(biosolids);
        for (const auto& biosolid : m_biosolids) biosolid->SetOwner(this);
    } catch (...) {
        Rethrow("CFarm.ReplaceBiosolids", "There was a problem restoring a biosolid list to the farm");
    }
}

void CFarm::CopyBiosolids(const BiosolidList& biosolids) {
    try {
        // The clones are built in a local list first, so a failing Clone leaves `m_biosolids`
        // unchanged.
        BiosolidList copies;
        for (const auto& biosolid : biosolids) copies.push_back(biosolid->Clone());
        m_biosolids = std::move(copies);
        for (const auto& biosolid : m_biosolids) biosolid->SetOwner(this);
    } catch (...) {
        Rethrow("CFarm.CopyBiosolids", "There was a problem copying the biosolid objects");
    }
}

void CFarm::ReadBiosolidsErr(Globals::FileNumber fileNo, std::int32_t numBiosolids) {
    try {
        BiosolidList biosolids;
        // Reads `numBiosolids` consecutive records; zero or a negative count gives an empty list.
        for (std::int32_t i = 0; i < numBiosolids; ++i) {
            auto biosolid = std::make_unique<CBiosolid>();
            biosolid->LoadFromText(fileNo);
            biosolids.push_back(std::move(biosolid));
        }
        m_biosolids = std::move(biosolids);
        for (const auto& biosolid : m_biosolids) biosolid->SetOwner(this);
    } catch (...) {
        Rethrow("CFarm.ReadBiosolidsErr", "Failed loading biosolids from file", {"numBiosolids", numBiosolids});
    }
}

bool CFarm::IsBiosolidUsed(const std::string& name) const {
    try {
        // Stops at the first field that reports a use; with no fields the answer is false.
        for (const auto& field : m_fields) {
            if (field->IsBiosolidUsed(name)) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CFarm.IsBiosolidUsed", "There was a problem checking if biosolid " + name + " is used in the plan",
                {"name", name});
    }
}
