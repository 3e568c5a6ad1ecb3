/*
 * Checks that a PrefTransaction on a store is all or nothing: leaving its scope without Done puts
 * the keys back, and Done keeps the changes. Undo has to restore the record of pending changes as
 * well as the values, otherwise later commits would write too much or too little. The tests use
 * in-memory stores where values are enough, and a file with a second connection where it matters
 * what a commit writes.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefTestFiles.h"

namespace eng {
namespace {

using test::RawDb;
using test::ScratchDir;

TEST(PrefTransaction, WithoutDonePutsEveryKeyBack) {
    ScratchDir dir("idle_prefs_txn_undo");
    const std::string path = dir.File("save.db");
    auto store = PrefStore::OpenFile(path);
    store->SetInt("a", 1);
    store->SetString("b", "keep");
    store->SetFloat("f", 0.5f);
    store->Commit();
    store->SetInt("c", 3);  // pending from before the transaction

    {
        // The block mixes every kind of change: overwriting twice, deleting, changing the type,
        // adding keys and clearing the whole store. Undo must work from the state at this line,
        // not from the last commit, because "c" was never committed.
        PrefTransaction txn(*store);
        store->SetInt("a", 10);
        store->SetInt("a", 11);  // the first original counts
        store->DeleteKey("b");
        store->SetString("c", "changed type");
        store->SetFloat("new", 2.0f);
        store->SetInt("f", 7);
        store->DeleteAll();
        store->SetInt("after", 1);
    }
    // The four keys are a, b, c and f; "new" and "after" must be gone again.
    EXPECT_EQ(store->KeyCount(), 4u);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetString("b"), "keep");
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_EQ(store->GetFloat("f"), 0.5f);
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_FALSE(store->HasKey("after"));

    // Only "c" is still pending, as it was before the transaction.
    EXPECT_TRUE(store->HasPendingChanges());
    RawDb raw(path);
    // Memory holds 1 for "a" and the file now holds 42. If undo had left "a" marked as changed,
    // the commit would write the 1 over it.
    ASSERT_EQ(raw.Exec("UPDATE prefs SET value = 42 WHERE key = 'a'"), "");
    store->Commit();
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'a'"), "42");  // not rewritten
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'c'"), "3");
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "4");
}

TEST(PrefTransaction, UndoWithNothingPendingBeforeLeavesNothingPending) {
    auto store = PrefStore::InMemory();
    store->SetInt("a", 1);
    store->Commit();
    {
        PrefTransaction txn(*store);
        store->SetInt("a", 2);
        store->SetInt("b", 2);
    }
    // "a" is back at its committed value and "b" no longer exists, so the store must not report
    // changes just because it was touched.
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST(PrefTransaction, DoneKeepsTheChanges) {
    auto store = PrefStore::InMemory();
    store->SetInt("a", 1);
    {
        PrefTransaction txn(*store);
        store->SetInt("a", 2);
        store->SetString("firstGame", "1");
        txn.Done();
        store->SetInt("later", 3);  // after Done the transaction no longer records
    }
    EXPECT_EQ(store->GetInt("a"), 2);
    EXPECT_EQ(store->GetString("firstGame"), "1");
    EXPECT_EQ(store->GetInt("later"), 3);
}

TEST(PrefTransaction, AnExceptionInsideLeavesNoHalfMadeSave) {
    auto store = PrefStore::InMemory();
    const auto writeDefaults = [&] {
        PrefTransaction txn(*store);
        store->SetInt("gold", 100);
        store->SetInt("level", 1);
        throw std::runtime_error("a table failed to load");
    };
    // The exception unwinds through writeDefaults and destroys the transaction on the way, without
    // Done. That alone has to remove both keys; no handler in the lambda helps.
    EXPECT_THROW(writeDefaults(), std::runtime_error);
    EXPECT_EQ(store->KeyCount(), 0u);
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST(PrefTransaction, DoesNotNest) {
    auto store = PrefStore::InMemory();
    PrefTransaction outer(*store);
    // The constructor throws, so no inner object exists and no destructor runs for it. The outer
    // transaction stays in force and can still be finished.
    EXPECT_THROW(PrefTransaction inner(*store), std::logic_error);
    store->SetInt("a", 1);
    outer.Done();
    PrefTransaction next(*store);  // allowed once the first is done
    next.Done();
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST(PrefTransaction, CommitWaitsUntilTheTransactionEnds) {
    ScratchDir dir("idle_prefs_txn_commit");
    const std::string path = dir.File("save.db");
    auto store = PrefStore::OpenFile(path);
    RawDb raw(path);
    {
        PrefTransaction txn(*store);
        store->SetInt("a", 1);
        store->Commit();  // e.g. the frame's commit: must not store half of the transaction
        // Opening the store already created the table, so the query works and finds no rows. The
        // commit was held back without an error and the change stays pending.
        EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "0");
        EXPECT_TRUE(store->HasPendingChanges());
        store->SetInt("b", 2);
        txn.Done();
    }
    // After the transaction has ended, an ordinary commit writes both keys together.
    store->Commit();
    EXPECT_EQ(raw.Text("SELECT count(*) FROM prefs"), "2");
}

}  // namespace
}  // namespace eng
