/*
 * Exercises CBuffer, which holds a length, width, installation month and year and a new flag,
 * together with the buffer list a CField keeps. The tests cover conversion to acres, the
 * installation date, date-ordered insertion, one-based positions, replacing the list, independent
 * clones and a round trip through a text record. Error texts are captured with MessageOf and
 * compared whole. The fixture owns a plain CField and renders its list as "length@month/year" so
 * order can be compared.
 */
#include "support/Failures.h"
#include "support/ModelFixture.h"
#include "support/RecordFiles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "field/Buffer.h"
#include "field/Field.h"

#include <gmock/gmock.h>

#include <functional>

using Globals::g_logFile;
using testing::ElementsAre;
using namespace std::chrono;
using testsupport::MessageOf;

namespace {

// Width is always 35 and the new flag false; the length serves as each buffer's label in the order
// checks.
std::unique_ptr<CBuffer> MakeBuffer(std::int16_t month, std::int16_t year, double length = 100) {
    auto buffer = std::make_unique<CBuffer>();
    buffer->SetData(length, 35, month, year, false);
    return buffer;
}

class BufferTest : public testsupport::ModelTest {
protected:
    // The buffers of the field as "length@month/year", in list order.
    std::vector<std::string> Buffers() const {
        std::vector<std::string> texts;
        for (const auto& buffer : m_field.GetBuffers()) {
            double length = 0, width = 0;
            std::int16_t month = 0, year = 0;
            bool isNew = false;
            buffer->GetData(length, width, month, year, isNew);
            // NumberToText prints a whole length as "2" rather than in printf's fixed form.
            texts.push_back(TextFormat::NumberToText(length) + "@" + std::to_string(month) + "/" +
                            std::to_string(year));
        }
        return texts;
    }

    CField m_field;
};

TEST_F(BufferTest, AcresFromLengthAndWidth) {
    const struct {
        double length, width, acres;
    } cases[] = {{43560, 1, 1}, {100, 435.6, 1}, {0, 35, 0}, {660, 0, 0}, {660, 66, 1}};
    for (const auto& c : cases) {
        CBuffer buffer;
        buffer.SetData(c.length, c.width, 1, 2010, false);
        EXPECT_DOUBLE_EQ(buffer.GetAcres(), c.acres) << c.length << " x " << c.width;
    }
}

TEST_F(BufferTest, TheDateIsTheFirstOfTheInstallationMonth) {
    EXPECT_EQ(MakeBuffer(7, 2012)->GetDate(), 2012y / July / 1);
    EXPECT_EQ(MakeBuffer(12, 1999)->GetDate(), 1999y / December / 1);
    // A month outside 1 to 12 cannot become a date, and the conversion error is reported with the
    // quoted sentence.
    for (std::int16_t month : {0, 13, -1}) {
        EXPECT_EQ(MessageOf([&] { MakeBuffer(month, 2012)->GetDate(); }),
                  "There was a problem converting a buffer's month and year to a date value: Type mismatch")
            << month;
    }
}

TEST_F(BufferTest, AddingKeepsInstallationDateOrder) {
    m_field.AddBuffer(MakeBuffer(3, 2010, 1));
    m_field.AddBuffer(MakeBuffer(1, 2010, 2));
    m_field.AddBuffer(MakeBuffer(3, 2010, 3));
    m_field.AddBuffer(MakeBuffer(2, 2010, 4));
    // The list is sorted by date, and buffers with equal dates keep the order they were added, so
    // 1 stays before 3 in March 2010.
    EXPECT_THAT(Buffers(), ElementsAre("2@1/2010", "4@2/2010", "1@3/2010", "3@3/2010"));

    // A buffer without a valid date is refused and the list stays.
    EXPECT_EQ(MessageOf([&] { m_field.AddBuffer(MakeBuffer(13, 2010, 5)); }),
              "There was a problem converting a buffer's month and year to a date value: Type mismatch");
    // The refused buffer leaves the four earlier ones in place.
    EXPECT_EQ(Buffers().size(), 4u);
}

TEST_F(BufferTest, PositionsAreCheckedAndOneBased) {
    m_field.AddBuffer(MakeBuffer(1, 2010, 1));
    m_field.AddBuffer(MakeBuffer(2, 2010, 2));
    EXPECT_EQ(m_field.GetBuffer(2), m_field.GetBuffers()[1].get());
    for (std::int32_t position : {0, 3}) {
        // Positions start at 1, so position 2 is element 1. Getting and removing report an
        // out-of-range position with different texts.
        EXPECT_EQ(MessageOf([&] { m_field.GetBuffer(position); }), "Buffer index out of range");
        EXPECT_EQ(MessageOf([&] { m_field.RemoveBuffer(position); }),
                  "There is no buffer in the field at index " + std::to_string(position));
    }
    EXPECT_THAT(Buffers(), ElementsAre("1@1/2010", "2@2/2010"));
    m_field.RemoveBuffer(1);
    EXPECT_THAT(Buffers(), ElementsAre("2@2/2010"));
}

TEST_F(BufferTest, ReplacedListsKeepTheirOrderAndCopiesAreIndependent) {
    CField::BufferList buffers;
    buffers.push_back(MakeBuffer(6, 2011, 1));
    buffers.push_back(MakeBuffer(1, 2010, 2));
    m_field.ReplaceBuffers(std::move(buffers));
    // A replacing list is kept as given, even though June 2011 comes before January 2010.
    EXPECT_THAT(Buffers(), ElementsAre("1@6/2011", "2@1/2010"));
    // Inserted before the first later buffer, counting from the front.
    m_field.AddBuffer(MakeBuffer(3, 2010, 3));
    // March 2010 goes in front of June 2011, the first later buffer from the front, and is not
    // compared with the January 2010 buffer after it.
    EXPECT_THAT(Buffers(), ElementsAre("3@3/2010", "1@6/2011", "2@1/2010"));

    CField::BufferList withHole;
    withHole.push_back(nullptr);
    EXPECT_EQ(MessageOf([&] { m_field.ReplaceBuffers(std::move(withHole)); }), "The buffer list has an empty entry.");
    // A list with a null entry is refused whole, and the three buffers stay.
    EXPECT_EQ(Buffers().size(), 3u);

    const auto copy = m_field.Clone();
    copy->RemoveBuffer(1);
    copy->GetBuffer(1)->SetData(9, 9, 9, 2009, true);
    // Removing from and editing the clone leave the original list unchanged, so the clone holds
    // its own buffers.
    EXPECT_THAT(Buffers(), ElementsAre("3@3/2010", "1@6/2011", "2@1/2010"));
}

TEST_F(BufferTest, RecordReadsBackTheSameValues) {
    CBuffer buffer;
    buffer.SetData(660.5, 35.25, 7, 2012, true);
    const std::string path = m_dir.File("buffer.txt");
    testsupport::WriteTextFile(path, [&](Globals::FileNumber fileNo) { buffer.WriteToText(fileNo); });
    // The record is a banner of thirty '#', a title, a second banner and a version, then key:
    // value lines with CRLF endings. "new" is written before month and year, unlike the order of
    // SetData's arguments.
    EXPECT_THAT(testsupport::ReadCrlfLines(path),
                ElementsAre(std::string(30, '#'), "# Buffer Record", std::string(30, '#'), "version: 1",
                            "length: 660.5", "width: 35.25", "new: True", "month: 7", "year: 2012"));

    CBuffer read;
    testsupport::LoadRecord(read, path);
    double length = 0, width = 0;
    std::int16_t month = 0, year = 0;
    bool isNew = false;
    // Every value set before writing, including the fractional length and width and the true flag,
    // comes back from the loaded record.
    read.GetData(length, width, month, year, isNew);
    EXPECT_EQ(length, 660.5);
    EXPECT_EQ(width, 35.25);
    EXPECT_EQ(month, 7);
    EXPECT_EQ(year, 2012);
    EXPECT_TRUE(isNew);
}

}  // namespace
