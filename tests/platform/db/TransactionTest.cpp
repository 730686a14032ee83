/*
 * Checks that a Transaction groups statements on the fixture's crop database. A commit keeps every
 * change. An exception thrown before the commit leaves the table as it was and the database ready
 * for another transaction. A second transaction opened while one is open fails without disturbing
 * the first.
 */
#include "DbTestUtil.h"

#include "platform/db/Transaction.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using db::Database;
using db::OpenMode;
using db::Transaction;
using dbtest::Failure;
using dbtest::MakeCropDb;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override { m_database = MakeCropDb(m_path); }
    // Counts through a separate read-only open of the same file, not through m_database.
    int Rows() const { return Database::Open(m_path, OpenMode::ReadOnly)->OpenTable("CropTbl").RecordCount(); }

    testsupport::TempDir m_dir;
    // Declared after m_dir, so the folder exists before the path is taken from it, because members
    // initialise in declaration order.
    const std::string m_path = m_dir.File("NoteBook.mdb");
    std::unique_ptr<Database> m_database;
};

TEST_F(TransactionTest, CommitKeepsEveryChange) {
    {
        Transaction transaction(*m_database);
        EXPECT_TRUE(m_database->InTransaction());
        m_database->Execute("DELETE FROM CropTbl WHERE CropName = 'Corn'");
        m_database->Execute("DELETE FROM CropTbl WHERE CropName = 'Wheat'");
        transaction.Commit();
        EXPECT_FALSE(m_database->InTransaction());
    }
    // The fixture's table holds three crops, so removing Corn and Wheat leaves one.
    EXPECT_EQ(Rows(), 1);
}

TEST_F(TransactionTest, AFailureBeforeTheCommitTakesBackEveryChange) {
    try {
        Transaction transaction(*m_database);
        m_database->Execute("DELETE FROM CropTbl WHERE CropName = 'Corn'");
        // Throws RunTimeError, so Commit is never reached and the transaction leaves scope
        // uncommitted while the exception unwinds.
        m_database->Execute("DELETE FROM NoSuchTbl");
        transaction.Commit();
        FAIL() << "the second change fails";
    } catch (const RunTimeError&) {
    }
    EXPECT_FALSE(m_database->InTransaction());
    EXPECT_EQ(Rows(), 3);

    // The database takes the next transaction.
    Transaction next(*m_database);
    m_database->Execute("DELETE FROM CropTbl");
    next.Commit();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(TransactionTest, ASecondTransactionWhileOneIsOpenFailsAndLeavesTheFirst) {
    Transaction first(*m_database);
    m_database->Execute("DELETE FROM CropTbl WHERE CropName = 'Corn'");
    EXPECT_EQ(Failure([&] { Transaction second(*m_database); }).Number(), ErrorNumber::kTransactionInProgress);
    EXPECT_TRUE(m_database->InTransaction());
    first.Commit();
    EXPECT_EQ(Rows(), 2);
}

}  // namespace
