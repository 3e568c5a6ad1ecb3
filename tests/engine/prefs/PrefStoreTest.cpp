/*
 * Checks the preference store's behaviour in memory, without a file: typed reads and their
 * defaults, exact keys, deletion and the tracking of pending changes. Each test makes its own
 * store, so no keys pass between them. The last test is different, as it works on the process-wide
 * current store, which it first clears.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"

namespace eng {
namespace {

TEST(PrefStore, TypedValuesReadBackAndOtherTypesReadAsTheDefault) {
    auto store = PrefStore::InMemory();
    store->SetInt("i", -42);
    store->SetFloat("f", 0.1f);
    store->SetString("s", "金币");

    EXPECT_EQ(store->GetInt("i"), -42);
    EXPECT_EQ(store->GetFloat("f"), 0.1f);
    EXPECT_EQ(store->GetString("s"), "金币");
    EXPECT_EQ(store->Get("i"), PrefStore::Value(-42));
    EXPECT_EQ(store->Get("s"), PrefStore::Value(std::string("金币")));

    // Each key is read as all three types. "i" gives -42 as an int but 2.5 as a float, so even an
    // int is not converted to a float: a read of another type counts as a missing key.
    for (const char* key : {"i", "f", "s", "absent"}) {
        SCOPED_TRACE(key);
        const std::string k = key;
        EXPECT_EQ(store->GetInt(key, 7), k == "i" ? -42 : 7);
        EXPECT_EQ(store->GetFloat(key, 2.5f), k == "f" ? 0.1f : 2.5f);
        EXPECT_EQ(store->GetString(key, "dflt"), k == "s" ? "金币" : "dflt");
    }
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetString("absent"), "");
    // Get has no default to fall back on, so an absent key shows as an empty optional and cannot
    // be mistaken for a stored 0 or "".
    EXPECT_EQ(store->Get("absent"), std::nullopt);

    // Writing another type replaces the value and its type.
    store->SetString("i", "now text");
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "now text");
}

TEST(PrefStore, KeysAreExactAndCaseSensitive) {
    auto store = PrefStore::InMemory();
    store->SetInt("Project_xgold", 1);
    store->SetInt("Project_xGold", 2);
    // The empty string is a key like others: it stores a value and is counted below.
    store->SetInt("", 3);
    EXPECT_EQ(store->GetInt("Project_xgold"), 1);
    EXPECT_EQ(store->GetInt("Project_xGold"), 2);
    EXPECT_EQ(store->GetInt(""), 3);
    EXPECT_FALSE(store->HasKey("Project_xgol"));
    EXPECT_EQ(store->KeyCount(), 3u);
}

TEST(PrefStore, DeleteKeyAndDeleteAll) {
    auto store = PrefStore::InMemory();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    store->DeleteKey("a");
    // Deleting an unknown key is allowed and leaves the count alone.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_EQ(store->KeyCount(), 1u);
    store->DeleteAll();
    EXPECT_EQ(store->KeyCount(), 0u);
    EXPECT_FALSE(store->HasKey("b"));
}

TEST(PrefStore, InMemoryStoreTracksChangesButNeedsNoFile) {
    auto store = PrefStore::InMemory();
    EXPECT_EQ(store->Path(), "");
    EXPECT_FALSE(store->HasPendingChanges());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->HasPendingChanges());
    store->Commit();
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("a"), 1);
    // Writing the value a key already has is no change.
    store->SetInt("a", 1);
    EXPECT_FALSE(store->HasPendingChanges());
    // Nothing was removed, so there is nothing to commit either.
    store->DeleteKey("absent");
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST(PrefStore, CurrentNeedsAnInstalledStore) {
    // The current store is static state, so whatever an earlier test in this process left
    // installed is cleared first.
    PrefStore::SetCurrent(nullptr);
    EXPECT_FALSE(PrefStore::HasCurrent());
    try {
        PrefStore::Current();
        ADD_FAILURE() << "Current() returned without a store";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no preference store is installed"), std::string::npos)
            << e.what();
    }
    {
        auto store = PrefStore::InMemory();
        // SetCurrent gets a plain pointer and the local variable keeps ownership, so the end of
        // the block destroys the installed store.
        PrefStore::SetCurrent(store.get());
        EXPECT_TRUE(PrefStore::HasCurrent());
        EXPECT_EQ(&PrefStore::Current(), store.get());
    }
    // The installed store went away, and with it the installation (no dangling store).
    EXPECT_FALSE(PrefStore::HasCurrent());
}

}  // namespace
}  // namespace eng
