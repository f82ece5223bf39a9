// What the game does with a damaged save: a broken store file, a record that cannot be read (in whole or in
// part), a data folder it cannot write to. In every case the game starts (or refuses with one clear line
// where it truly cannot), keeps what can be kept, tells the player, and never crashes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/key_value_store.h"
#include "engine/storage/settings.h"
#include "engine/time/clock.h"
#include "game/player_data/save_notices.h"
#include "game/player_data/user_data_controller.h"
#include "faulty_disk.h"
#include "small_file_system.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Engine::Settings;
using UserDataModel::SaveNotice;
using UserDataModel::SaveNotices;
using UserDataModel::UserDataController;
using UserDataModel::UserInfo;

const Engine::DateTime START(2026, 12, 22, 9, 30);

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<SaveNotice> TakeNotices() {
    std::vector<SaveNotice> notices;
    while (auto notice = SaveNotices::Take()) notices.push_back(*notice);
    return notices;
}

// The files of `dir` whose names start with "save.db.damaged-", without their "-wal"/"-shm" companions.
std::vector<fs::path> KeptAsideFiles(const fs::path& dir) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.rfind("save.db.damaged-", 0) == 0 && !companion) kept.push_back(entry.path());
    }
    return kept;
}

class SaveDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Clock::SetFixed(START);
        UserDataController::UnloadUserData();
    }
    void TearDown() override {
        UserDataController::UnloadUserData();
        Settings::Discard();
        Engine::Storage::CloseMain();
        Engine::Clock::UseSystem();
    }

    // A data folder as a player leaves it: level 7, 250 coins, sound effects switched off.
    static void PlayAndQuit(const fs::path& dir) {
        Engine::Storage::OpenMain(dir / "save.db");
        UserDataController::LoadUserData();
        UserDataController::GetUserInfo().currentLevel = 7;
        UserDataController::UpdateCoin(250);
        Settings::SetInt("sfx", 0);
        Settings::Save();
        UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
        Settings::Discard();
    }
    // What the game does at start with its data folder.
    static void Start(const fs::path& dir) {
        Engine::Storage::OpenMain(dir / "save.db");
        UserDataController::LoadUserData();
    }
    static std::optional<std::string> StoredRecord() {
        return Engine::Storage::Main().Get(UserDataController::STORE_KEY);
    }

    TestSupport::TempDir dir;
};

// --- damage to the store file, and to the record in it ---

struct DamageCase {
    const char* name;
    // Applied to the data folder of PlayAndQuit.
    void (*damage)(const fs::path& dir);
    // After the start:
    int32_t level;
    int64_t coin;
    bool settingKept;
    const char* notice;        // nullptr: the player is told nothing
    bool fileKeptAside;        // the damaged store file, renamed
    bool recordKeptAside;      // the damaged record text, under a "user_info.damaged." key
};

void StoreRecordText(const fs::path& dir, const std::string& text) {
    Engine::KeyValueStore(dir / "save.db").Set(UserDataController::STORE_KEY, text);
}

void OverwriteFrom(const fs::path& file, std::streamoff offset, size_t bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    const std::string junk(bytes, '\xff');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

const DamageCase DAMAGE_CASES[] = {
    {"not a database",
     [](const fs::path& d) { WriteFile(d / "save.db", "These are my notes, not a save store at all.\n"); },
     1, 0, false, SaveNotices::STORE_LOST_TEXT, true, false},
    // Page 2 holds the record table: its header is gone, so the database cannot give the record back, but the
    // record's text at the end of the page is intact and is found in the kept file's bytes.
    {"one bad page", [](const fs::path& d) { OverwriteFrom(d / "save.db", 4104, 200); },
     7, 250, true, SaveNotices::STORE_RECOVERED_TEXT, true, false},
    // The whole of page 2, record text and all: lost; the settings on their own page are not.
    {"one page wiped", [](const fs::path& d) { OverwriteFrom(d / "save.db", 4096, 4096); },
     1, 0, true, SaveNotices::STORE_LOST_TEXT, true, false},
    // Cut inside the third page: the record on page 2 is still there, the settings page is gone.
    {"truncated file", [](const fs::path& d) { fs::resize_file(d / "save.db", 9000); },
     7, 250, false, SaveNotices::STORE_RECOVERED_TEXT, true, false},
    {"zero-length file", [](const fs::path& d) { fs::resize_file(d / "save.db", 0); },
     1, 0, false, SaveNotices::STORE_LOST_TEXT, true, false},
    {"a folder in its place",
     [](const fs::path& d) {
         fs::remove(d / "save.db");
         fs::create_directories(d / "save.db" / "inside");
     },
     1, 0, false, SaveNotices::STORE_LOST_TEXT, true, false},
    {"a mistyped field",
     [](const fs::path& d) { StoreRecordText(d, R"({"currentLevel":7,"coin":"abc","unlockSkin":["0","5"]})"); },
     7, 0, true, SaveNotices::FIELDS_RESET_TEXT, false, true},
    {"a mistyped nested field",
     [](const fs::path& d) {
         StoreRecordText(d, R"({"currentLevel":7,"coin":250,"spinInfo":{"lastSpinTime":"soon","totalSpinCount":4}})");
     },
     7, 250, true, SaveNotices::FIELDS_RESET_TEXT, false, true},
    {"a whole number written as 5.0", [](const fs::path& d) { StoreRecordText(d, R"({"currentLevel":5.0,"coin":250})"); },
     1, 250, true, SaveNotices::FIELDS_RESET_TEXT, false, true},
    // An older build's record: nothing is damaged, so nothing is said.
    {"a missing field", [](const fs::path& d) { StoreRecordText(d, R"({"currentLevel":7})"); },
     7, 0, true, nullptr, false, false},
    {"a number too large for a double", [](const fs::path& d) { StoreRecordText(d, R"({"currentLevel":5,"coin":1e999})"); },
     1, 0, true, SaveNotices::RECORD_RESET_TEXT, false, true},
    {"nesting 70000 deep",
     [](const fs::path& d) { StoreRecordText(d, "{\"x\":" + std::string(70000, '[') + std::string(70000, ']') + "}"); },
     1, 0, true, SaveNotices::RECORD_RESET_TEXT, false, true},
};

TEST_F(SaveDamageTest, TheGameStartsKeepsWhatItCanAndTellsThePlayer) {
    for (const DamageCase& c : DAMAGE_CASES) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir data;
        PlayAndQuit(data.path());
        c.damage(data.path());
        const std::string damagedBytes =
            fs::is_regular_file(data.path() / "save.db") ? ReadFile(data.path() / "save.db") : std::string();
        const std::optional<std::string> damagedRecord =
            c.recordKeptAside ? Engine::KeyValueStore(data.path() / "save.db").Get(UserDataController::STORE_KEY)
                              : std::nullopt;

        TestSupport::CapturedLog log;
        ASSERT_NO_THROW(Start(data.path()));
        EXPECT_EQ(UserDataController::GetCurrentLevel(), c.level);
        EXPECT_EQ(UserDataController::GetCurrentCoin(), c.coin);
        EXPECT_EQ(Settings::GetInt("sfx", 1), c.settingKept ? 0 : 1);

        const auto notices = TakeNotices();
        if (c.notice) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].text, c.notice);
        } else {
            EXPECT_TRUE(notices.empty());
        }

        const auto keptFiles = KeptAsideFiles(data.path());
        EXPECT_EQ(keptFiles.size(), c.fileKeptAside ? 1u : 0u);
        if (c.fileKeptAside && keptFiles.size() == 1) {
            // Renamed, never rewritten; and the log names it.
            if (!damagedBytes.empty() || fs::is_regular_file(keptFiles[0])) {
                EXPECT_EQ(ReadFile(keptFiles[0]), damagedBytes);
            }
            EXPECT_NE(log.Text().find(keptFiles[0].string()), std::string::npos) << log.Text();
        }
        const auto keptKeys = Engine::Storage::Main().Keys(UserDataController::DAMAGED_PREFIX);
        EXPECT_EQ(keptKeys.size(), c.recordKeptAside ? 1u : 0u);
        if (c.recordKeptAside && keptKeys.size() == 1) {
            EXPECT_EQ(Engine::Storage::Main().Get(keptKeys[0]), damagedRecord);  // byte for byte
        }

        // And the game saves again, into a sound store.
        UserDataController::UpdateCoin(5);
        EXPECT_EQ(UserInfo::Deserialize(StoredRecord().value()).coin, c.coin + 5);
        UserDataController::UnloadUserData();
        Settings::Discard();
        Engine::Storage::CloseMain();
    }
}

TEST_F(SaveDamageTest, AMistypedFieldIsNamedWithItsValueInTheLog) {
    PlayAndQuit(dir.path());
    StoreRecordText(dir.path(), R"({"currentLevel":7,"coin":"abc","season":{"pass":true}})");
    TestSupport::CapturedLog log;
    Start(dir.path());
    EXPECT_NE(log.Text().find(R"(coin: expected an integer, got string "abc")"), std::string::npos) << log.Text();
    // Fields of a newer build are kept as they were.
    EXPECT_NE(StoredRecord()->find(R"("season":{"pass":true})"), std::string::npos) << *StoredRecord();
}

TEST_F(SaveDamageTest, TheWriteAheadLogGoesAsideWithTheDamagedFile) {
    PlayAndQuit(dir.path());
    WriteFile(dir.path() / "save.db", "not a database");
    WriteFile(dir.path() / "save.db-wal", "an old log");
    Start(dir.path());
    const auto kept = KeptAsideFiles(dir.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept[0].string() + "-wal"), "an old log");
    // The fresh store did not pick the old log up.
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 1);
}

TEST_F(SaveDamageTest, ADamagedStoreKeptAsideIsNeverOverwrittenByTheNextOne) {
    for (int i = 0; i < 2; ++i) {
        WriteFile(dir.path() / "save.db", "damaged " + std::to_string(i));
        Start(dir.path());
        UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
    }
    std::vector<std::string> contents;
    for (const auto& file : KeptAsideFiles(dir.path())) contents.push_back(ReadFile(file));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"damaged 0", "damaged 1"}));
}

// --- where the game truly cannot run ---

TEST_F(SaveDamageTest, ADataFolderThatIsAFileIsRefusedWithOneClearLine) {
    const fs::path notAFolder = dir.Write("data", "a file");
    try {
        Engine::Storage::OpenMain(notAFolder / "save.db");
        FAIL() << "opened a store inside a file";
    } catch (const Engine::StorageError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(notAFolder.string()), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_EQ(ReadFile(notAFolder), "a file");
}

// --- a data folder the game cannot write to ---

// The disk of the read-only and full-disk tests, in two kinds: a small tmpfs of the test's own (a real file
// system that fills up or turns read-only; needs the right to mount), and SQLite's file layer with the same
// faults put in (runs anywhere).
enum class DiskKind { SmallFileSystem, FaultyFileLayer };

class TestDisk {
public:
    TestDisk(DiskKind kind, size_t bytes) {
        if (kind == DiskKind::SmallFileSystem) {
            _fs.emplace(bytes);
        } else {
            _faults.emplace();
            _temp.emplace();
        }
    }
    std::optional<std::string> Unavailable() const {
        if (_fs && !_fs->Available()) return _fs->SkipReason();
        return std::nullopt;
    }
    fs::path path() const { return _fs ? _fs->path() : _temp->path(); }
    void SetFull(bool full) {
        if (!_fs) return _faults->SetFull(full);
        if (full) {
            _fs->Fill();
        } else {
            _fs->Unfill();
        }
    }
    bool SetReadOnly(bool readOnly) {
        if (_fs) return _fs->SetReadOnly(readOnly);
        _faults->SetReadOnly(readOnly);
        return true;
    }

private:
    std::optional<TestSupport::SmallFileSystem> _fs;
    std::optional<TestSupport::FaultyDisk> _faults;
    std::optional<TestSupport::TempDir> _temp;
};

class UnwritableDataDirTest : public SaveDamageTest, public ::testing::WithParamInterface<DiskKind> {};

TEST_P(UnwritableDataDirTest, AReadOnlyDataFolderPlaysOnTellsThePlayerAndSavesOnceItCan) {
    TestDisk disk(GetParam(), 4 << 20);
    if (auto reason = disk.Unavailable()) GTEST_SKIP() << *reason;
    PlayAndQuit(disk.path());
    const std::string before = ReadFile(disk.path() / "save.db");
    ASSERT_TRUE(disk.SetReadOnly(true));

    Start(disk.path());
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 250);  // the record is read
    EXPECT_EQ(TakeNotices(), (std::vector<SaveNotice>{{SaveNotices::NOT_SAVED_TITLE, SaveNotices::NOT_SAVED_TEXT}}));
    UserDataController::UpdateCoin(100);  // a win while nothing can be written
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 350);
    EXPECT_TRUE(TakeNotices().empty());  // told once, not at every save
    UserDataController::LoadUserData();  // back in the menu: the win is not dropped, and the player is told again
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 350);
    EXPECT_EQ(TakeNotices(), (std::vector<SaveNotice>{{SaveNotices::NOT_SAVED_TITLE, SaveNotices::NOT_SAVED_TEXT}}));
    EXPECT_EQ(ReadFile(disk.path() / "save.db"), before);

    ASSERT_TRUE(disk.SetReadOnly(false));
    UserDataController::UpdateCoin(1);
    EXPECT_EQ(UserInfo::Deserialize(StoredRecord().value()).coin, 351);
}

TEST_P(UnwritableDataDirTest, AFullDiskKeepsTheRecordInMemoryTellsThePlayerAndSavesOnceThereIsRoom) {
    TestDisk disk(GetParam(), 1 << 20);
    if (auto reason = disk.Unavailable()) GTEST_SKIP() << *reason;
    PlayAndQuit(disk.path());
    Start(disk.path());
    TakeNotices();
    disk.SetFull(true);

    TestSupport::CapturedLog log;
    // A record larger than the write-ahead log already is, so the write needs new room on the disk (a small one
    // could reuse the log's space).
    UserDataController::GetUserInfo().currentSkin = std::string(64 << 10, 's');
    UserDataController::UpdateCoin(100);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 350);
    EXPECT_EQ(TakeNotices(), (std::vector<SaveNotice>{{SaveNotices::NOT_SAVED_TITLE, SaveNotices::NOT_SAVED_TEXT}}));
    EXPECT_NE(log.Text().find("player record not saved"), std::string::npos) << log.Text();
    UserDataController::UpdateCoin(1);
    EXPECT_TRUE(TakeNotices().empty());
    UserDataController::LoadUserData();
    EXPECT_EQ(UserDataController::GetCurrentCoin(), 351);
    EXPECT_EQ(TakeNotices().size(), 1u);
    EXPECT_EQ(UserInfo::Deserialize(StoredRecord().value()).coin, 250);  // the store holds the last good save

    disk.SetFull(false);
    UserDataController::UpdateCoin(1);
    EXPECT_EQ(UserInfo::Deserialize(StoredRecord().value()).coin, 352);
    // Failing again later is news again.
    disk.SetFull(true);
    UserDataController::GetUserInfo().currentSkin = std::string(128 << 10, 't');
    UserDataController::UpdateCoin(1);
    EXPECT_EQ(TakeNotices().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Disks, UnwritableDataDirTest,
                         ::testing::Values(DiskKind::SmallFileSystem, DiskKind::FaultyFileLayer),
                         [](const auto& info) {
                             return info.param == DiskKind::SmallFileSystem ? "SmallFileSystem" : "FaultyFileLayer";
                         });

}  // namespace
