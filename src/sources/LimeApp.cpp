/*
 * Sets, copies and reads back a lime application's id, amount and biosolid flag, and writes it to
 * and reads it from its plan-file text record. SetProperties goes through SetData and then sets
 * the id. Clone builds a fresh object the same way, because copying and assignment are deleted.
 * LoadFromText reads the values in the order SaveToText writes them: version, id, amount, then the
 * flag.
 */
#include "LimeApp.h"

#include "core/LogFile.h"
#include "core/TextFormat.h"

using TextFormat::NumberToText;

namespace {

// Thirty-two '#' characters, used above and below the record's heading line.
const std::string kBanner(32, '#');

}  // namespace

void CLimeApp::SetData(double amount, bool fromBiosolid) {
    m_Amount = amount;
    m_FromBiosolid = fromBiosolid;
}

void CLimeApp::GetData(std::int32_t& appId, double& amount, bool& fromBiosolid) const {
    appId = m_LimeAppId;
    amount = m_Amount;
    fromBiosolid = m_FromBiosolid;
}

void CLimeApp::SetProperties(std::int32_t appId, double amount, bool fromBiosolid) {
    SetData(amount, fromBiosolid);
    // SetData leaves the id alone, so the id has to be set here as a separate step.
    m_LimeAppId = appId;
}

std::unique_ptr<CLimeApp> CLimeApp::Clone() const {
    try {
        auto copy = std::make_unique<CLimeApp>();
        // The new object is filled through SetProperties, so the copy gets the same id as the
        // source.
        copy->SetProperties(m_LimeAppId, m_Amount, m_FromBiosolid);
        return copy;
    } catch (...) {
        // Any failure is passed to Rethrow together with the values that were being copied.
        Rethrow("CLimeApp.Clone", "There was a problem cloning a lime application",
                {"m_LimeAppId", m_LimeAppId, "m_Amount", m_Amount, "m_FromBiosolid", m_FromBiosolid});
    }
}

void CLimeApp::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Lime application record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "appId: ", std::to_string(m_LimeAppId));
        Globals::WriteValueLine(fileNo, "amount: ", NumberToText(m_Amount));
        // The flag is written as -1 for true and 0 for false.
        Globals::WriteValueLine(fileNo, "fromBiosolid: ", m_FromBiosolid ? "-1" : "0");
    } catch (...) {
        Rethrow("CLimeApp.SaveToText", "Failed saving a lime application to the file",
                {"m_LimeAppId", m_LimeAppId, "m_Amount", m_Amount, "m_FromBiosolid", m_FromBiosolid});
    }
}

void CLimeApp::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // Every version holds the same values; the version is not used.
        TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        // Each value is read in the same position SaveToText wrote it, so changing the write order
        // means changing this order too.
        m_LimeAppId = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        m_Amount = TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo));
        m_FromBiosolid = TextFormat::TextToBool(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CLimeApp.LoadFromText", "Failed reading a lime application record");
    }
}
