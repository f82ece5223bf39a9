// Damaged store files: found at open, moved aside untouched, and read row by row for what is left.
#include "engine/storage/store_recovery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::KeyValueStore;
using Engine::StorageError;

// Binary mode keeps the bytes unchanged, so two results can be compared to prove that a file was
// not touched. A file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opening for both input and output does not truncate, so only the given range is overwritten. The
// file keeps its size as long as that range ends inside it.
void Damage(const fs::path& file, std::streamoff offset, size_t bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    const std::string junk(bytes, '\xa5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

// Padding to three digits makes byte order equal numeric order up to 999: 7 becomes "k007", which
// sorts before "k010". The checks on the first and last salvaged rows rely on this.
std::string Key(int i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%03d", i);
    return key;
}

class StoreRecoveryTest : public ::testing::Test {
protected:
    // The fixed time makes the names of moved files predictable: 22 December 2026, 9:30 becomes
    // "20261222-093000". The clock is shared state, so TearDown has to hand it back to the system.
    void SetUp() override { Engine::Clock::SetFixed(Engine::DateTime(2026, 12, 22, 9, 30)); }
    void TearDown() override { Engine::Clock::UseSystem(); }
    TestSupport::TempDir dir;
};

TEST_F(StoreRecoveryTest, ADamagedPageIsFoundAtOpenAndTheFileLeftAsItWas) {
    const fs::path file = dir.path() / "save.db";
    {
        KeyValueStore store(file);
        store.Set("user_info", std::string(300, 'r'));
    }
    // With pages of 4096 bytes, this starts 8 bytes into the second page. The file header on the
    // first page stays intact, so a look at the header alone would not find the damage.
    Damage(file, 4104, 200);
    const std::string before = ReadFile(file);
    try {
        KeyValueStore store(file);
        FAIL() << "opened a store with a damaged page";
    } catch (const StorageError& e) {
        EXPECT_TRUE(e.damaged()) << e.what();
        const std::string message = e.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_EQ(ReadFile(file), before);
}

TEST_F(StoreRecoveryTest, WhatIsNotADatabaseIsDamagedWhatCannotBeReachedIsNot) {
    const fs::path text = dir.path() / "notes.db";
    std::ofstream(text) << "this is not an SQLite database, just some text long enough to have a header";
    try {
        KeyValueStore store(text);
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_TRUE(e.damaged()) << e.what();
    }
    // This path treats a regular file as a folder, so nothing can be opened there. That says
    // nothing about the state of any data, hence an error without the damaged flag.
    const fs::path inFile = dir.path() / "notes.db" / "save.db";
    try {
        KeyValueStore store(inFile);
        FAIL();
    } catch (const StorageError& e) {
        EXPECT_FALSE(e.damaged()) << e.what();
    }
}

TEST_F(StoreRecoveryTest, SalvageReadsEveryRowOutsideTheDamagedPages) {
    const fs::path file = dir.path() / "save.db";
    constexpr int ROWS = 300;
    {
        KeyValueStore store(file);
        std::vector<KeyValueStore::Change> rows;
        // 300 values of 500 bytes make 150,000 bytes, at least 37 pages of 4096, so losing one
        // page still leaves well over half of the rows.
        for (int i = 0; i < ROWS; ++i) rows.push_back({Key(i), std::string(500, static_cast<char>('a' + i % 26))});
        store.Apply(rows);
        KeyValueStore(file, "settings").Set("sfx", "0");
    }
    const auto pages = fs::file_size(file) / 4096;
    // The integer division comes first so that the offset falls on a page start: 41 pages give
    // page 20 and offset 81920. Exactly one whole page is overwritten.
    Damage(file, static_cast<std::streamoff>(pages / 2 * 4096), 4096);
    const std::string before = ReadFile(file);

    const auto found = Engine::StoreRecovery::Salvage(file, {"store", "settings", "missing"});
    const auto& rows = found.at("store");
    // Both bounds matter: more than 150 rows must survive, but fewer than 300, or the damage would
    // have hit no row at all.
    EXPECT_GT(rows.size(), ROWS / 2u);
    EXPECT_LT(rows.size(), static_cast<size_t>(ROWS));
    // Rows before and after the damaged page, each whole.
    EXPECT_EQ(rows.front().first, Key(0));
    EXPECT_EQ(rows.back().first, Key(ROWS - 1));
    for (const auto& [key, value] : rows) EXPECT_EQ(value.size(), 500u) << key;
    EXPECT_EQ(found.at("settings"), (std::vector<std::pair<std::string, std::string>>{{"sfx", "0"}}));
    // A table that is not in the file gets no entry in the result, rather than an empty one.
    EXPECT_FALSE(found.count("missing"));
    // The damaged file was only read: same bytes, and nothing new beside it.
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(fs::exists(dir.path() / "save.db-wal"));
    EXPECT_FALSE(fs::exists(dir.path() / "save.db-shm"));
}

TEST_F(StoreRecoveryTest, MoveAsideTakesTheCompanionsAlongAndNeverReusesAName) {
    const fs::path file = dir.path() / "save.db";
    // The clock stands still, so both rounds ask for the same name and the second must get "-2".
    // The round number in the contents shows that the first copy was not overwritten.
    for (int round = 0; round < 2; ++round) {
        dir.Write("save.db", "db " + std::to_string(round));
        dir.Write("save.db-wal", "wal " + std::to_string(round));
        const fs::path aside = Engine::StoreRecovery::MoveAside(file);
        EXPECT_EQ(aside.filename().string(),
                  std::string("save.db.damaged-20261222-093000") + (round == 0 ? "" : "-2"));
        EXPECT_EQ(ReadFile(aside), "db " + std::to_string(round));
        EXPECT_EQ(ReadFile(aside.string() + "-wal"), "wal " + std::to_string(round));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(dir.path() / "save.db-wal"));
    }
}

TEST_F(StoreRecoveryTest, OpenMainRecoversAndReportsOnce) {
    const fs::path file = dir.path() / "save.db";
    {
        KeyValueStore store(file);
        store.Set("user_info", "{\"coin\":5}");
        store.Set("notifications", "[]");
    }
    // 9000 bytes are two pages of 4096 and 808 bytes over, so the file no longer ends on a page
    // boundary. The odd size also identifies the file that was kept aside.
    fs::resize_file(file, 9000);
    Engine::Storage::OpenMain(file);
    const auto recovery = Engine::Storage::TakeRecovery();
    ASSERT_TRUE(recovery);
    EXPECT_EQ(recovery->salvagedKeys, (std::vector<std::string>{"user_info", "notifications"}));
    EXPECT_EQ(fs::file_size(recovery->keptAside), 9000u);
    EXPECT_EQ(Engine::Storage::Main().Get("user_info"), "{\"coin\":5}");
    // Taking the report clears it, so a second call finds nothing.
    EXPECT_FALSE(Engine::Storage::TakeRecovery());
    Engine::Storage::CloseMain();
}

TEST_F(StoreRecoveryTest, ReadAccessCreatesNothingAndRefusesWrites) {
    const fs::path missing = dir.path() / "none" / "save.db";
    EXPECT_THROW(KeyValueStore(missing, "store", Engine::StoreAccess::Read), StorageError);
    // Not even the parent folder may appear when a store is opened for reading.
    EXPECT_FALSE(fs::exists(dir.path() / "none"));

    const fs::path file = dir.path() / "save.db";
    KeyValueStore writer(file);  // the running game
    writer.Set("user_info", "A");
    // The reader is opened beside a live writer and stays open across the next write, so it must
    // see "B" without being reopened.
    const KeyValueStore reader(file, "store", Engine::StoreAccess::Read);
    EXPECT_EQ(reader.Get("user_info"), "A");
    writer.Set("user_info", "B");
    EXPECT_EQ(reader.Get("user_info"), "B");
    // Read access does not create a missing table; it reads as having no entries.
    const KeyValueStore noTable(file, "settings", Engine::StoreAccess::Read);
    EXPECT_TRUE(noTable.Entries().empty());
    KeyValueStore readOnly(file, "store", Engine::StoreAccess::Read);
    EXPECT_THROW(readOnly.Set("user_info", "C"), StorageError);
    EXPECT_EQ(writer.Get("user_info"), "B");
}

}  // namespace
