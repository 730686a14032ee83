// Every plan-file record with a text value, written with line breaks in its
// texts: each value reads back as one line with blanks for the breaks, and
// writing what was read gives the same bytes.
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/TextFiles.h"
#include "field/Soil.h"
#include "field/SoilTest.h"
#include "plan/Tract.h"
#include "refdata/Note.h"
#include "sources/AnimalGroup.h"
#include "sources/Biosolid.h"
#include "sources/BiosolidApp.h"
#include "sources/ComFertilizerApp.h"
#include "sources/HistBioApp.h"
#include "sources/ManureApp.h"
#include "sources/ManureStorage.h"
#include "sources/ManureTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Globals::FileNumber;
using testing::Each;
using testing::SizeIs;

namespace {

using Texts = std::vector<std::string>;

// Flattens notes into the name and then the text of each note, so every note adds two values to a
// kind's count.
std::vector<std::string> NoteTexts(const NoteList& notes) {
    Texts texts;
    for (const auto& note : notes) {
        texts.push_back(note->GetName());
        texts.push_back(note->GetText());
    }
    return texts;
}

// Appends the second list to a copy of the first, taken by value, and returns it.
Texts Join(Texts first, const Texts& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// One record kind: Write builds the object with every text value set to the
// given text and writes its record; Reread reads a record into a new object,
// writes that object again and answers its text values.
struct RecordKind {
    // Label used in the failure trace.
    const char* name;
    // How many text values reread must return; it must equal the number of places write puts the
    // text, e.g. a tract sets five data texts, two affiliations and one event action, 8 in all.
    std::size_t textCount;
    std::function<void(FileNumber, const std::string&)> write;
    // Reads one record from in, writes it to out, and returns the text values in a fixed order.
    std::function<Texts(FileNumber in, FileNumber out)> reread;
};

// Loads one record into a default-made T and writes it straight back, so the output holds what the
// object saves after reading; the object is returned so the caller can take its text values.
template <class T>
std::unique_ptr<T> Reread(FileNumber in, FileNumber out) {
    auto object = std::make_unique<T>();
    object->LoadFromText(in);
    object->SaveToText(out);
    return object;
}

// Built on the first call and shared by every later run.
const std::vector<RecordKind>& RecordKinds() {
    static const std::vector<RecordKind> kinds = {
        {"tract", 8,
         [](FileNumber f, const std::string& t) {
             CTract tract;
             tract.SetData(t, t, t, t, t, 2);
             tract.SetAffiliations(t, t);
             auto event = std::make_unique<CTractEvent>();
             event->SetData(t, 5, 1, 2006);
             // The event gives the action text, the eighth value, which reread takes back only if
             // exactly one event was loaded.
             tract.AddTractEvent(std::move(event));
             tract.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto tract = Reread<CTract>(in, out);
             std::string name, number, location, hupCode, owner, nutrient, soilLoss, action;
             std::int16_t revision = 0, month = 0, day = 0, year = 0;
             tract->GetData(name, number, location, hupCode, owner, revision);
             tract->GetAffiliations(nutrient, soilLoss);
             // The size guard avoids indexing an empty event list; the action then stays empty and
             // fails the Each check.
             if (tract->GetEvents().size() == 1) tract->GetEvents()[0]->GetData(action, month, day, year);
             return Texts{name, number, location, hupCode, owner, nutrient, soilLoss, action};
         }},
        {"tract event", 1,
         [](FileNumber f, const std::string& t) {
             CTractEvent event;
             event.SetData(t, 5, 1, 2006);
             event.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto event = Reread<CTractEvent>(in, out);
             std::string action;
             std::int16_t month = 0, day = 0, year = 0;
             event->GetData(action, month, day, year);
             return Texts{action};
         }},
        {"soil", 1,
         [](FileNumber f, const std::string& t) {
             CSoil soil;
             soil.SetData(t, 60);
             soil.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) { return Texts{Reread<CSoil>(in, out)->GetMuSym()}; }},
        {"soil test", 4,
         [](FileNumber f, const std::string& t) {
             CSoilTest test;
             test.SetTestData({2006, t, 6.5, 30, 120, t, t, t, false, 6.8});
             test.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto test = Reread<CSoilTest>(in, out);
             const SoilTestData data = test->GetTestData();
             return Texts{data.season, data.labName, data.pLevel, data.kLevel};
         }},
        {"manure storage", 5,
         [](FileNumber f, const std::string& t) {
             CManureStorage storage;
             // The storage is attached to the fixture's current farm before its data is set.
             storage.SetOwner(testsupport::CurrentFarm());
             // The text goes into five positions; the numbers and flags are fixed.
             storage.SetData({t, t, t, 100, 0, 1, 0, t, false, 0, 0, 0, 0, 0, 0, 0, 0, t, 0});
             storage.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto storage = Reread<CManureStorage>(in, out);
             const StorageInfo info = storage->GetStorageInfo();
             return Texts{info.name, info.storageType, info.manureType, info.startingManureSeason,
                          info.purchasedManureAnimalType};
         }},
        {"animal group", 2,
         [](FileNumber f, const std::string& t) {
             CAnimalGroup group;
             group.SetProperties({t, t, 10, 100, 25, 25, 25, 25, 0, 1, 1, 1, 300});
             group.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto group = Reread<CAnimalGroup>(in, out);
             return Texts{group->GetName(), group->GetAnimal()};
         }},
        {"manure test", 1,
         [](FileNumber f, const std::string& t) {
             CManureTest test;
             test.SetData(2006, t, 10, 4, 6, 8);
             test.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             std::int32_t year = 0;
             std::string season;
             Reread<CManureTest>(in, out)->GetDate(year, season);
             return Texts{season};
         }},
        {"biosolid", 2,
         [](FileNumber f, const std::string& t) {
             CBiosolid biosolid;
             biosolid.SetData({t, t, true, 40000, 10000, 1000, 20000, 5000, 25, 7, 40, false, 0, false});
             biosolid.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto biosolid = Reread<CBiosolid>(in, out);
             const BiosolidData data = biosolid->GetData();
             return Texts{data.name, data.biosolidType};
         }},
        {"historical biosolid application", 2,
         [](FileNumber f, const std::string& t) {
             CHistBioApp app;
             app.SetData(2004, t, 2, 40000, 10000, 1000, t);
             app.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto app = Reread<CHistBioApp>(in, out);
             std::int32_t year = 0;
             std::string season, digestion;
             double tons = 0, tkn = 0, nh4 = 0, no3 = 0;
             app->GetData(year, season, tons, tkn, nh4, no3, digestion);
             return Texts{season, digestion};
         }},
        {"manure application", 4,
         [](FileNumber f, const std::string& t) {
             CManureApp app;
             // The application is attached to the fixture's current season plan before its
             // properties are set.
             app.SetOwner(testsupport::CurrentSeasonPlan());
             app.SetProperties({3, t, 12.5, t, 40, 20, 30, 4, 2, 1, 0});
             // The note's name and text are the last two of the four values.
             app.AddNote(t, t);
             app.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto app = Reread<CManureApp>(in, out);
             return Join(Texts{app->GetAppMethod(), app->GetManureName()}, NoteTexts(app->GetNotes()));
         }},
        {"biosolid application", 4,
         [](FileNumber f, const std::string& t) {
             CBiosolidApp app;
             app.SetOwner(testsupport::CurrentSeasonPlan());
             app.SetProperties({4, t, 2, t, 40, 20, 30, 4, 2, 1, 0.5});
             app.AddNote(t, t);
             app.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto app = Reread<CBiosolidApp>(in, out);
             return Join(Texts{app->GetAppMethod(), app->GetBiosolidName()}, NoteTexts(app->GetNotes()));
         }},
        {"commercial application", 3,
         [](FileNumber f, const std::string& t) {
             CComFertilizerApp app;
             // Only the method is text here, so with the note's two values this kind has three.
             app.SetProperties(5, t, 30, 20, 10);
             app.AddNote(t, t);
             app.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto app = Reread<CComFertilizerApp>(in, out);
             std::string method;
             double n = 0, p = 0, k = 0;
             std::int32_t id = 0;
             app->GetData(method, n, p, k, id);
             return Join(Texts{method}, NoteTexts(app->GetNotes()));
         }},
        {"note", 2,
         [](FileNumber f, const std::string& t) {
             CNote note;
             note.SetNameAndText(t, t);
             note.SaveToText(f);
         },
         [](FileNumber in, FileNumber out) {
             const auto note = Reread<CNote>(in, out);
             return Texts{note->GetName(), note->GetText()};
         }},
    };
    return kinds;
}

class RecordLineBreaksTest : public testsupport::ModelTest {};

// For each record kind, each line break style and each test text, this writes one file, rereads it
// into a second, and compares values and bytes.
TEST_F(RecordLineBreaksTest, TextValuesReadBackAsOneLineAndRewriteByteIdentical) {
    // CR LF, LF alone and CR alone are each tried inside the values.
    const std::vector<std::pair<const char*, std::string>> breaks = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const RecordKind& kind : RecordKinds()) {
        for (const auto& [breakName, lineBreak] : breaks) {
            // Breaks inside a value become blanks; breaks at its ends go.
            const std::vector<std::pair<std::string, std::string>> texts = {
                {"Ann" + lineBreak + "Bo" + lineBreak + lineBreak + "Cy", "Ann Bo  Cy"},
                {lineBreak + "Ann" + lineBreak, "Ann"}};
            for (const auto& [text, readBack] : texts) {
                SCOPED_TRACE(std::string(kind.name) + " with " + breakName + " reading " + readBack);
                // Both files lie in the fixture's directory and are reused on every round.
                const std::string first = m_dir.File("first.txt");
                const std::string second = m_dir.File("second.txt");

                testsupport::WriteTextFile(first, [&](FileNumber out) { kind.write(out, text); });

                Texts values;
                {
                    const Globals::CInputTextFile in(first);
                    Globals::COutputTextFile again(second);
                    // One call reads the record from the first file and writes it to the second.
                    values = kind.reread(in.Number(), again.Number());
                    // An empty next data line shows that reading stopped at the record's end, with
                    // no leftover lines from a split value.
                    EXPECT_TRUE(Globals::GetNextDataLine(in.Number()).empty()) << "the whole record is read";
                    // Commit is called before the output file leaves the scope, so the bytes
                    // compared below are the finished file.
                    again.Commit();
                }

                EXPECT_THAT(values, SizeIs(kind.textCount));
                // Every value equals the same one-line form, so each text position went through
                // the same conversion.
                EXPECT_THAT(values, Each(readBack));
                // The rewritten values hold blanks, so matching bytes mean the first file already
                // stored each value in its one-line form.
                EXPECT_EQ(testsupport::ReadFileBytes(second), testsupport::ReadFileBytes(first));
            }
        }
    }
}

}  // namespace
