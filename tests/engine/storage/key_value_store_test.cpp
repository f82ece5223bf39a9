/*
 * Each test works on a real database file in its own temporary folder, so no rows leak from one
 * test to another. The cases start with single keys and go on to prefix listing, reopening,
 * batches, two tables in one file and paths that cannot be opened as a store. The last case uses
 * the process-wide main store instead of a local object, so it has to close that store itself
 * before it ends.
 */
#include "engine/storage/key_value_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

using Engine::KeyValueStore;
using Engine::StorageError;

TEST(KeyValueStoreTest, SetGetHasRemove) {
    TestSupport::TempDir dir;
    KeyValueStore store(dir.path() / "save.db");
    EXPECT_FALSE(store.Get("user_info"));
    EXPECT_FALSE(store.Has("user_info"));
    store.Set("user_info", "{\"coin\":1}");
    store.Set("user_info", "{\"coin\":2}");
    EXPECT_EQ(store.Get("user_info"), "{\"coin\":2}");
    EXPECT_TRUE(store.Has("user_info"));
    EXPECT_TRUE(store.Remove("user_info"));
    EXPECT_FALSE(store.Remove("user_info"));
    EXPECT_FALSE(store.Get("user_info"));
}

TEST(KeyValueStoreTest, KeysAndValuesAreDataNeverSql) {
    TestSupport::TempDir dir;
    KeyValueStore store(dir.path() / "save.db");
    // In SQL text built by joining strings, the quote and parenthesis would end the literal and
    // start a second statement. Reading the value back under this exact key shows that the key
    // travels as data.
    const std::string hostile = "x'); DROP TABLE store; --";
    // The explicit length 6 keeps the embedded zero byte; without it the string would stop after
    // "a". Four UTF-8 bytes follow, so 10 bytes must come back.
    const std::string binaryish = std::string("a\0b\"'\n", 6) + "\xF0\x9F\x8E\xB2";
    store.Set(hostile, binaryish);
    store.Set("", "empty key");
    EXPECT_EQ(store.Get(hostile), binaryish);
    EXPECT_EQ(store.Get(""), "empty key");
    EXPECT_EQ(store.Keys().size(), 2u);
}

TEST(KeyValueStoreTest, KeysByPrefixInByteOrder) {
    TestSupport::TempDir dir;
    KeyValueStore store(dir.path() / "save.db");
    // The later date is stored first, so the sorted result below cannot come from insertion order.
    // "user_info.damaged" lacks the final dot of the prefix and must not be listed.
    for (const char* key : {"user_info", "user_info.damaged.2026-01-02T00:00:00", "user_info.damaged.2026-01-01T00:00:00",
                            "user_infx", "sfx", "user_info.damaged"}) {
        store.Set(key, "v");
    }
    EXPECT_EQ(store.Keys("user_info.damaged."),
              (std::vector<std::string>{"user_info.damaged.2026-01-01T00:00:00", "user_info.damaged.2026-01-02T00:00:00"}));
    // '%' and '_' are not wildcards here.
    EXPECT_TRUE(store.Keys("user%").empty());
    // As a LIKE pattern, '_' would match the dot in "user_info.damaged".
    EXPECT_TRUE(store.Keys("user_info_").empty());
    EXPECT_EQ(store.Keys().size(), 6u);
}

TEST(KeyValueStoreTest, ValuesSurviveReopening) {
    TestSupport::TempDir dir;
    {
        // The inner scope closes this store, so the values below can only come from the file.
        KeyValueStore store(dir.path() / "save.db");
        store.Set("user_info", "kept");
        store.Apply({{"a", "1"}, {"b", "2"}});
    }
    KeyValueStore reopened(dir.path() / "save.db");
    EXPECT_EQ(reopened.Get("user_info"), "kept");
    EXPECT_EQ(reopened.Get("b"), "2");
}

TEST(KeyValueStoreTest, BatchAppliesAllChangesTogether) {
    TestSupport::TempDir dir;
    KeyValueStore store(dir.path() / "save.db");
    store.Set("old", "x");
    // A change without a value removes its key, so one batch can both write and delete.
    store.Apply({{"new", "y"}, {"old", std::nullopt}});
    EXPECT_EQ(store.Get("new"), "y");
    EXPECT_FALSE(store.Has("old"));
}

TEST(KeyValueStoreTest, TablesOfOneFileAreSeparate) {
    TestSupport::TempDir dir;
    KeyValueStore records(dir.path() / "save.db", "store");
    KeyValueStore settings(dir.path() / "save.db", "settings");
    records.Set("sfx", "record");
    settings.Set("sfx", "1");
    EXPECT_EQ(records.Get("sfx"), "record");
    EXPECT_EQ(settings.Get("sfx"), "1");
}

TEST(KeyValueStoreTest, AnUnusableFileIsAnErrorNamingIt) {
    TestSupport::TempDir dir;
    const auto notADatabase = dir.path() / "garbage.db";
    // The temporary stream is destroyed at the end of this statement, which puts the text on disk
    // before the store opens the file.
    std::ofstream(notADatabase) << "this is not an SQLite database, just some text long enough to have a header";
    try {
        KeyValueStore store(notADatabase);
        FAIL() << "opened a file that is not a database";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(notADatabase.string()), std::string::npos) << e.what();
    }
    // A folder where the file should be.
    std::filesystem::create_directories(dir.path() / "taken.db");
    EXPECT_THROW(KeyValueStore(dir.path() / "taken.db"), StorageError);
    EXPECT_THROW(KeyValueStore(dir.path() / "ok.db", "bad name; DROP"), StorageError);
    // The damaged file is left alone.
    std::ifstream in(notADatabase);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text.rfind("this is not", 0), 0u);
}

TEST(StorageTest, MainStoreCanBePointedElsewhereAndClosed) {
    TestSupport::TempDir dir;
    // Folder "a" does not exist yet, so opening has to create it.
    Engine::Storage::OpenMain(dir.path() / "a" / "save.db");
    EXPECT_TRUE(Engine::Storage::IsOpen());
    EXPECT_EQ(Engine::Storage::MainPath(), dir.path() / "a" / "save.db");
    Engine::Storage::Main().Set("user_info", "A");
    Engine::Storage::OpenMain(dir.path() / "b" / "save.db");
    EXPECT_FALSE(Engine::Storage::Main().Has("user_info"));
    // Opening another path replaces the main store; going back to the first one finds its row
    // still there.
    Engine::Storage::OpenMain(dir.path() / "a" / "save.db");
    EXPECT_EQ(Engine::Storage::Main().Get("user_info"), "A");
    Engine::Storage::CloseMain();
    EXPECT_FALSE(Engine::Storage::IsOpen());
}
