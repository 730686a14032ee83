#pragma once

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace refdatatest {

// A test whose data folder is a fresh folder of its own, for table files
// written by the test; the sample data folder is restored afterwards.
class TableFileTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        m_dataPath.Set(m_dir.Path().string());
    }
    // Writes a table file into the data folder with CR LF line ends.
    void WriteTable(const std::string& name, const std::string& lfText) const {
        std::string crlf;
        for (char c : lfText) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        testsupport::WriteFileBytes(m_dir.Path() / name, crlf);
    }

private:
    testsupport::DataPathScope m_dataPath;
};

// A test that uses the sample data folder of the build.
class SampleDataTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        m_dataPath.Set(TILVAR_DATA_DIR);
    }

private:
    testsupport::DataPathScope m_dataPath;
};

}  // namespace refdatatest
