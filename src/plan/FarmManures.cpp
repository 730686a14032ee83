/*
 * Keeps the farm's list of manure storages, which the farm owns through unique pointers and finds
 * by exact name with a linear search in list order. Adding checks the new name against that list,
 * and removing or renaming also asks every field whether the plan still applies the manure.
 * Storages that are added, copied or read get this farm as owner, and removal clears the owner
 * before erasing. Each CFarm method here wraps its work in a try block and hands any exception to
 * Rethrow with its procedure name and a message.
 */
#include "Farm.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "refdata/Values.h"

using Globals::g_logFile;

// The names are built in list order in a local vector, so names is replaced only when at least one
// storage exists; with no storages, count is 0 and names keeps whatever it held before.
void CFarm::GetManureNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        for (const auto& storage : m_manureStorages) result.push_back(storage->GetName());
        count = static_cast<std::int32_t>(result.size());
        if (count > 0) names = std::move(result);
    } catch (...) {
        Rethrow("CFarm.GetManureNames", "There was an unexpected problem while looking up manure names in the farm");
    }
}

// Exact std::string equality through GetManureStorage, so names that differ only in case or
// spacing count as different manures.
bool CFarm::IsAnimalManurePresent(const std::string& name) const {
    try {
        return GetManureStorage(name) != nullptr;
    } catch (...) {
        Rethrow("CFarm.IsAnimalManurePresent",
                "There was an unexpected problem while checking to see if a manure named " + name +
                    " is defined in the farm",
                {"name", name});
    }
}

namespace {

// Shared by AddAnimalManure and CheckManureRename so both report a name clash the same way.
std::string DuplicateManureMessage(const std::string& name) {
    return "There is already an animal manure named " + name +
           " defined for the farm. The new manure needs a different name.";
}

// Shared by RemoveManureStore and CheckManureRename, the two operations refused while applications
// reference the manure.
std::string ManureInUseMessage(const std::string& name) {
    return "Manure " + name +
           " cannot be removed while the plan includes applications of this manure. Remove all manure "
           "applications using this manure first.";
}

}  // namespace

void CFarm::AddAnimalManure(std::unique_ptr<CManureStorage> storage) {
    constexpr const char* kProc = "CFarm.AddAnimalManure";
    // Read before the try block so the catch can report it; a null storage yields an empty name
    // here, and the null check below then raises.
    const std::string name = storage ? storage->GetName() : std::string();
    try {
        if (!storage) g_logFile.RaiseRunTimeError(kProc, "There is no manure storage to add.");
        // The null and duplicate checks run before any change to the storage or the list.
        if (IsAnimalManurePresent(name)) g_logFile.RaiseRunTimeError(kProc, DuplicateManureMessage(name));
        // The climate comes first, so that a failed look-up adds nothing.
        double precip = 0;
        double evap = 0;
        Values::GetPrecipAndEvap(m_Location, precip, evap);
        storage->SetPrecipAndEvap(precip, evap);
        storage->SetOwner(this);
        // Ownership moves into the list only as the last step, so any earlier failure leaves the
        // list as it was and the storage is destroyed with the parameter.
        m_manureStorages.push_back(std::move(storage));
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem while adding the new manure to the farm",
                {"name", name, "m_Location", m_Location});
    }
}

// The same search as GetManureStorage; the pointer is non-owning and stays valid only while the
// storage remains in the list.
CManureStorage* CFarm::GetAnimalManure(const std::string& name) const {
    try {
        for (const auto& storage : m_manureStorages) {
            if (storage->GetName() == name) return storage.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CFarm.GetAnimalManure", "There was an unexpected problem looking for the " + name + " manure store",
                {"name", name});
    }
}

// The look-up the other methods in this class use; returns nullptr, not an error, when no storage
// has the name.
CManureStorage* CFarm::GetManureStorage(const std::string& name) const {
    try {
        for (const auto& storage : m_manureStorages) {
            if (storage->GetName() == name) return storage.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CFarm.GetManureStorage", "There was an unexpected problem getting manure store " + name,
                {"name", name});
    }
}

void CFarm::RemoveManureStore(const std::string& name) {
    constexpr const char* kProc = "CFarm.RemoveManureStore";
    try {
        // The in-use check comes first, so a storage that any field still applies is never erased.
        if (IsManureUsed(name)) g_logFile.RaiseRunTimeError(kProc, ManureInUseMessage(name));
        for (auto it = m_manureStorages.begin(); it != m_manureStorages.end(); ++it) {
            if ((*it)->GetName() == name) {
                (*it)->SetOwner(nullptr);
                // erase destroys the storage the list owns, so pointers obtained earlier from
                // GetManureStorage or GetAllManures no longer point at it.
                m_manureStorages.erase(it);
                // Returning right after erase avoids using the invalidated iterator, and only the
                // first storage with the name is removed.
                return;
            }
        }
        // Reached only when no storage matched the name.
        g_logFile.RaiseRunTimeError(kProc, name + " is not defined in this farm.");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem removing the manure store", {"name", name});
    }
}

// Each pass removes the current front by name through RemoveManureStore, so the in-use check
// applies to every storage and the loop ends only when the list is empty.
void CFarm::PurgeManureStores() {
    try {
        while (!m_manureStorages.empty()) RemoveManureStore(m_manureStorages.front()->GetName());
    } catch (...) {
        Rethrow("CFarm.PurgeManureStores", "There was an unexpected problem purging the manures");
    }
}

void CFarm::CheckManureRename(const std::string& oldName, const std::string& newName) const {
    constexpr const char* kProc = "CFarm.CheckManureRename";
    try {
        // Compared as the storage will hold it, line breaks made blanks.
        const std::string storedName = Globals::ReplaceLineBreaksWithSpaces(newName);
        // A new name that differs from the old one only by line breaks becoming spaces is treated
        // as no rename, which also keeps the duplicate check below from finding the storage
        // itself.
        if (storedName == oldName) return;
        if (GetManureStorage(storedName) != nullptr)
            g_logFile.RaiseRunTimeError(kProc, DuplicateManureMessage(newName));
        // Any real rename is refused while applications reference the old name.
        if (IsManureUsed(oldName)) g_logFile.RaiseRunTimeError(kProc, ManureInUseMessage(oldName));
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem checking the new name of the manure store",
                {"oldName", oldName, "newName", newName});
    }
}

// Manure storages are searched before biosolids, so a name used by both reports the manure
// storage's units.
std::string CFarm::GetUnitsForManureOrBiosolid(const std::string& name) const {
    constexpr const char* kProc = "CFarm.GetUnitsForManureOrBiosolid";
    try {
        if (const CManureStorage* storage = GetManureStorage(name)) return storage->GetUnits();
        if (const CBiosolid* biosolid = GetBiosolid(name)) return biosolid->GetUnits();
        g_logFile.RaiseRunTimeError(kProc, name + " is not defined in the farm.");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem looking up volume units for " + name, {"name", name});
    }
}

// Same search order as GetUnitsForManureOrBiosolid: a name used by both a storage and a biosolid
// is identified as manure.
SourceKind CFarm::IDManureOrBiosolid(const std::string& name) const {
    constexpr const char* kProc = "CFarm.IDManureOrBiosolid";
    try {
        if (GetManureStorage(name) != nullptr) return kManureSource;
        if (GetBiosolid(name) != nullptr) return kBiosolidSource;
        g_logFile.RaiseRunTimeError(kProc, name + " is not a manure store or biosolid.");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem identifying " + name + " as manure or biosolid",
                {"name", name});
    }
}

// Non-owning pointers in list order; they stay valid only until the list changes.
std::vector<CManureStorage*> CFarm::GetAllManures() const {
    try {
        std::vector<CManureStorage*> storages;
        for (const auto& storage : m_manureStorages) storages.push_back(storage.get());
        return storages;
    } catch (...) {
        Rethrow("CFarm.GetAllManures", "There was a problem getting all the manures in the farm");
    }
}

void CFarm::CopyManures(const std::vector<std::unique_ptr<CManureStorage>>& storages) {
    try {
        // The list is cleared before cloning, so a failure partway leaves only the clones made so
        // far; every element of storages must be non-null for Clone to be called.
        m_manureStorages.clear();
        for (const auto& storage : storages) {
            m_manureStorages.push_back(storage->Clone());
            m_manureStorages.back()->SetOwner(this);
        }
    } catch (...) {
        Rethrow("CFarm.CopyManures", "There was a problem copying manure storage objects");
    }
}

// Reads exactly numManureStores storages in sequence from the open file; zero or a negative count
// leaves an empty list.
void CFarm::ReadManures(Globals::FileNumber fileNo, std::int32_t numManureStores) {
    try {
        std::vector<std::unique_ptr<CManureStorage>> storages;
        for (std::int32_t i = 0; i < numManureStores; ++i) {
            auto storage = std::make_unique<CManureStorage>();
            // The owner is set before LoadFromText runs, so the storage already has its farm while
            // it loads.
            storage->SetOwner(this);
            storage->LoadFromText(fileNo);
            storages.push_back(std::move(storage));
        }
        // The list is replaced only after every storage has loaded, so a failed read keeps the
        // farm's previous storages.
        m_manureStorages = std::move(storages);
    } catch (...) {
        Rethrow("CFarm.ReadManures", "Failed loading manures from file", {"numManureStores", numManureStores});
    }
}

// Asks each field in turn and stops at the first that applies the manure; with no fields the
// manure is never in use.
bool CFarm::IsManureUsed(const std::string& name) const {
    try {
        for (const auto& field : m_fields) {
            if (field->IsManureUsed(name)) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CFarm.IsManureUsed", "There was a problem checking if manure " + name + " is used in the plan",
                {"name", name});
    }
}
