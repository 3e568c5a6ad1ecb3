/*
 * Checks an event hub that keeps a chain of callbacks for each event, each tied to an owner's
 * address and to the argument types it was added with. Broadcasting calls the chain in the order
 * of adding, and an operation with other argument types raises an error. The chains are shared
 * through static calls and outlive a single test, so tests that leave listeners behind remove them
 * by owner at the end; a leftover would hold references to dead locals. Several tests change the
 * chain from inside a callback to fix what a running broadcast still calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "framework/foundations/BigNum.h"
#include "framework/foundations/EventCenter.h"

namespace {

// A listener object that removes its callbacks when destroyed, as every panel does.
struct Listener {
    // The log is borrowed, so it must be declared before the listener and outlive it.
    explicit Listener(std::vector<std::string>* log_, std::string name_)
        : log(log_), name(std::move(name_)) {}
    // The callbacks capture this, so they have to be gone before the object is.
    ~Listener() { EventCenter::RemoveAllOf(this); }
    void Hear(EventName e) {
        // The name is read when the event fires, not when the callback is added. The empty
        // template list means a callback without arguments.
        EventCenter::AddListener<>(e, this, [this] { log->push_back(name); });
    }
    std::vector<std::string>* log;
    std::string name;
};

// Gives the message of an EventCenterError, or an empty text when nothing was thrown. Other
// exception types pass through and fail the test.
std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const EventCenterError& e) {
        return e.what();
    }
    return "";
}

TEST(EventNameTest, ValuesAndNamesThatTablesStore) {
    // The numbers are written out so that inserting or reordering names in the enum fails here
    // instead of silently changing what stored numbers mean. Where the values jump, as from 2 to
    // 1000, the numbers between are not defined.
    const std::pair<EventName, int> values[] = {
        {EventName::UpLv, 0},
        {EventName::ChangeLerpLv, 1},
        {EventName::ClosePanel, 2},
        {EventName::FinishAchievement, 1000},
        {EventName::ProfitLevelUp, 1001},
        {EventName::LotteryStarted, 1002},
        {EventName::KillWantedBoss, 1003},
        {EventName::FinishTarget, 1004},
        {EventName::StrengthenLevelUp, 1005},
        {EventName::OpenLuxuryTreasureChest, 1006},
        {EventName::FinishLevel, 1007},
        {EventName::WatchAds, 1008},
        {EventName::unknow_0, 1009},
        {EventName::OpenCommonTreasureChest, 1010},
        {EventName::SignIn, 1011},
        {EventName::UpdateGold, 1012},
        {EventName::unknow_1, 1013},
        {EventName::BuyHourIncome, 1014},
        {EventName::UseCommonCard, 1015},
        {EventName::ConsumeDiamond, 1016},
        {EventName::unknow_2, 1017},
        {EventName::FinishTransmigration, 1018},
        {EventName::UpdatePower, 1019},
        {EventName::UseLuxuryCard, 1020},
        {EventName::unknow_3, 1021},
        {EventName::TaskOpenTreasureChest, 2000},
        {EventName::UnlockProfit, 2001},
        {EventName::UserShowFlyBox, 2002},
        {EventName::OffLineTime, 2003},
    };
    for (const auto& [name, value] : values) {
        EXPECT_EQ(static_cast<int>(name), value) << ToString(name);
        EXPECT_TRUE(IsDefined(name));
    }
    EXPECT_EQ(ToString(EventName::OffLineTime), "OffLineTime");
    // A number without a name is turned into its digits, so a message can still show it; 1500
    // falls into the gap between the two upper groups.
    EXPECT_EQ(ToString(static_cast<EventName>(1500)), "1500");
    EXPECT_FALSE(IsDefined(static_cast<EventName>(3)));
}

TEST(EventCenterTest, BroadcastWithoutListenersDoesNothing) {
    EXPECT_FALSE(EventCenter::HasEvent(EventName::SignIn));
    // With no chain there are no argument types to compare with, so both a call with and one
    // without arguments must pass.
    EXPECT_NO_THROW(EventCenter::Broadcast(EventName::SignIn, 1));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventName::SignIn));
}

TEST(EventCenterTest, CallsInOrderOfAddingWithTheArguments) {
    std::vector<std::string> log;
    // Only the addresses matter, as owner identities; the numbers stored there are not used.
    int owners[3] = {};
    EventCenter::AddListener<int, int>(EventName::ProfitLevelUp, &owners[0], [&](int id, int n) {
        // The two arguments are packed into one number, 3 and 4 giving 34, so swapped arguments
        // would show up as 43.
        log.push_back("a" + std::to_string(id * 10 + n));
    });
    EventCenter::AddListener<int, int>(EventName::ProfitLevelUp, &owners[1], [&](int id, int n) {
        log.push_back("b" + std::to_string(id * 10 + n));
    });
    // The same callback added twice is called twice.
    EventCenter::AddListener<int, int>(EventName::ProfitLevelUp, &owners[0],
                                       [&](int, int) { log.push_back("a-again"); });
    EventCenter::Broadcast(EventName::ProfitLevelUp, 3, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"a34", "b34", "a-again"}));

    // Removing takes out the owner's last equal callback.
    log.clear();
    // The first owner has two callbacks at this point. The later one goes, and the earlier keeps
    // its place at the head of the chain.
    EventCenter::RemoveListener<int, int>(EventName::ProfitLevelUp, &owners[0]);
    EventCenter::Broadcast(EventName::ProfitLevelUp, 1, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a12", "b12"}));

    // Keys tell one owner's callbacks apart; removing an unknown one keeps the chain.
    EventCenter::AddListener<int, int>(
        EventName::ProfitLevelUp, &owners[2], [&](int, int) { log.push_back("k1"); }, 1);
    EventCenter::AddListener<int, int>(
        EventName::ProfitLevelUp, &owners[2], [&](int, int) { log.push_back("k2"); }, 2);
    EventCenter::RemoveListener<int, int>(EventName::ProfitLevelUp, &owners[2], 1);
    // Nobody added key 7, so this call must neither throw nor touch the callback with key 2.
    EventCenter::RemoveListener<int, int>(EventName::ProfitLevelUp, &owners[2], 7);
    log.clear();
    EventCenter::Broadcast(EventName::ProfitLevelUp, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "k2"}));

    // RemoveAllOf needs no key and takes the remaining k2 callback too. Once the last owner is
    // gone, the event itself must be gone.
    for (auto& o : owners) EventCenter::RemoveAllOf(&o);
    EXPECT_FALSE(EventCenter::HasEvent(EventName::ProfitLevelUp));
}

TEST(EventCenterTest, ShapeMismatchesRaiseTheirMessagesAndChangeNothing) {
    int owner = 0;
    // The first callback fixes the argument types of the event, here none. Later calls that add,
    // remove or broadcast with others must fail, and the count must stay at 1.
    EventCenter::AddListener<>(EventName::UpdatePower, &owner, [] {});
    EXPECT_EQ(ErrorText([&] { EventCenter::AddListener<int>(EventName::UpdatePower, &owner, [](int) {}); }),
              "尝试为事件UpdatePower添加不同类型的委托，当前事件所对应委托是CallBack，要添加的委托类型为CallB"
              "ack<int>");
    EXPECT_EQ(EventCenter::ListenerCount(EventName::UpdatePower), 1u);

    EXPECT_EQ(
        ErrorText([&] { EventCenter::RemoveListener<int, int>(EventName::UpdatePower, &owner); }),
        "移除监听错误：尝试为事件UpdatePower移除不同类型的委托，当前委托类型为CallBack，要移除的委托类型为"
        "CallBack<int, int>");
    EXPECT_EQ(EventCenter::ListenerCount(EventName::UpdatePower), 1u);

    // The types of a broadcast are deduced from its arguments, so the literal 5 makes this a call
    // with one int.
    EXPECT_EQ(ErrorText([&] { EventCenter::Broadcast(EventName::UpdatePower, 5); }),
              "广播事件错误：事件UpdatePower对应的委托有不同类型");

    // A BigNum::Value argument appears in messages as float[], so the text does not follow the C++
    // type name.
    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, &owner, [](BigNum::Value) {});
    EXPECT_EQ(
        ErrorText([&] { EventCenter::AddListener<int>(EventName::UpdateGold, &owner, [](int) {}); }),
        "尝试为事件UpdateGold添加不同类型的委托，当前事件所对应委托是CallBack<float[]>，要添加的委托类型为"
        "CallBack<int>");
    // One call clears the owner from both events used in this test.
    EventCenter::RemoveAllOf(&owner);
}

TEST(EventCenterTest, RemovingFromAnAbsentEventOnlyLogs) {
    int owner = 0;
    eng::LogCapture capture;
    // Unlike wrong argument types, a missing event is reported in the log and nothing is thrown.
    EventCenter::RemoveListener<>(EventName::ClosePanel, &owner);
    EXPECT_TRUE(capture.Contains("移除监听错误：没有事件码ClosePanel"));
}

TEST(EventCenterTest, RemovingTheOnlyCallbackRemovesTheEvent) {
    std::vector<std::string> log;
    {
        Listener panel(&log, "inters");
        panel.Hear(EventName::ClosePanel);
        EXPECT_TRUE(EventCenter::HasEvent(EventName::ClosePanel));
        // This was the last callback, so the event must vanish with it. The destructor then runs
        // RemoveAllOf for an owner with nothing left, which has to be harmless.
        EventCenter::RemoveListener<>(EventName::ClosePanel, &panel);
        EXPECT_FALSE(EventCenter::HasEvent(EventName::ClosePanel));
        EventCenter::Broadcast(EventName::ClosePanel);
    }
    EXPECT_TRUE(log.empty());
}

TEST(EventCenterTest, ChainIsFixedWhenTheBroadcastStarts) {
    std::vector<std::string> log;
    int remover = 0, removed = 0, late = 0;
    // Limits the changes to the first broadcast; without it the second one would add another late
    // callback.
    bool first = true;
    EventCenter::AddListener<int>(EventName::FinishLevel, &remover, [&](int) {
        log.push_back("remover");
        if (!first) return;
        first = false;
        EventCenter::RemoveListener<int>(EventName::FinishLevel, &removed);
        EventCenter::AddListener<int>(EventName::FinishLevel, &late, [&](int) { log.push_back("late"); });
    });
    // Added after the remover, so it is still waiting in the chain when the remover takes it out.
    EventCenter::AddListener<int>(EventName::FinishLevel, &removed, [&](int) { log.push_back("removed"); });
    EventCenter::Broadcast(EventName::FinishLevel, 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"remover", "removed"}));  // removed one still heard this broadcast

    log.clear();
    EventCenter::Broadcast(EventName::FinishLevel, 1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"remover", "late"}));  // ... and not the next; the added one joins
    for (void* o : {static_cast<void*>(&remover), static_cast<void*>(&removed), static_cast<void*>(&late)})
        EventCenter::RemoveAllOf(o);
}

// Contrast this with the fixed chain above: RemoveListener during a broadcast still lets the
// removed callback run once more, but RemoveAllOf must stop it at once, because the owner may no
// longer exist.
TEST(EventCenterTest, DestroyedOwnerIsNeverCalledEvenMidBroadcast) {
    std::vector<std::string> log;
    auto victim = std::make_unique<Listener>(&log, "victim");
    int killer = 0;
    EventCenter::AddListener<>(EventName::UserShowFlyBox, &killer, [&] {
        log.push_back("killer");
        victim.reset();  // its destructor removes it; it must not be called with a dangling this
    });
    // Added after the killer on purpose; the other way round the victim would already have been
    // called before it is destroyed.
    victim->Hear(EventName::UserShowFlyBox);
    EventCenter::Broadcast(EventName::UserShowFlyBox);
    EXPECT_EQ(log, std::vector<std::string>{"killer"});
    EventCenter::RemoveAllOf(&killer);
    EXPECT_FALSE(EventCenter::HasEvent(EventName::UserShowFlyBox));

    // A new object at a reused address starts afresh.
    auto first = std::make_unique<Listener>(&log, "first");
    const void* address = first.get();
    first->Hear(EventName::OffLineTime);
    first.reset();
    auto second = std::make_unique<Listener>(&log, "second");
    // The allocator is free to pick another address, so this part runs only when the old one
    // really is reused.
    if (second.get() == address) {
        second->Hear(EventName::OffLineTime);
        log.clear();
        EventCenter::Broadcast(EventName::OffLineTime);
        EXPECT_EQ(log, std::vector<std::string>{"second"});
    }
}

TEST(EventCenterTest, ErrorInACallbackEndsTheBroadcast) {
    std::vector<std::string> log;
    int a = 0, b = 0;
    EventCenter::AddListener<int>(EventName::ConsumeDiamond, &a,
                                  [](int) { throw std::runtime_error("boom"); });
    EventCenter::AddListener<int>(EventName::ConsumeDiamond, &b, [&](int) { log.push_back("b"); });
    // The exception leaves Broadcast unchanged, and callbacks after the throwing one are skipped,
    // so b hears nothing.
    EXPECT_THROW(EventCenter::Broadcast(EventName::ConsumeDiamond, 5), std::runtime_error);
    EXPECT_TRUE(log.empty());
    EventCenter::RemoveAllOf(&a);
    EventCenter::RemoveAllOf(&b);
}

TEST(EventCenterTest, NestedBroadcastsRunToCompletionFirst) {
    std::vector<std::string> log;
    int a = 0, b = 0, c = 0;
    EventCenter::AddListener<int>(EventName::UnlockProfit, &a, [&](int id) {
        log.push_back("unlock" + std::to_string(id));
        // The inner broadcast runs inside the first callback, so "power" is logged before the
        // outer chain goes on to "after".
        EventCenter::Broadcast(EventName::UpdatePower);
    });
    EventCenter::AddListener<int>(EventName::UnlockProfit, &c, [&](int) { log.push_back("after"); });
    EventCenter::AddListener<>(EventName::UpdatePower, &b, [&] { log.push_back("power"); });
    EventCenter::Broadcast(EventName::UnlockProfit, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"unlock4", "power", "after"}));
    for (void* o : {static_cast<void*>(&a), static_cast<void*>(&b), static_cast<void*>(&c)})
        EventCenter::RemoveAllOf(o);
}

TEST(EventCenterTest, AllShapesUpToFiveArguments) {
    // A type local to this function shows that argument types need no registration beforehand.
    enum class Mode { One, Ten };
    int owner = 0;
    std::string got;
    EventCenter::AddListener<Mode>(EventName::ChangeLerpLv, &owner,
                                   [&](Mode m) { got += m == Mode::Ten ? "T" : "O"; });
    EventCenter::AddListener<BigNum::Value>(EventName::UpdateGold, &owner, [&](BigNum::Value v) {
        got += std::to_string(static_cast<int>(v[1]));
    });
    EventCenter::AddListener<int, float, std::string, bool, int>(
        EventName::unknow_0, &owner, [&](int a, float b, std::string c, bool d, int e) {
            got += std::to_string(a + e) + c + (d ? "y" : "n") + (b > 1 ? "+" : "-");
        });
    EventCenter::Broadcast(EventName::ChangeLerpLv, Mode::Ten);
    // The variable is const, yet it must match a callback that takes a plain value, so const may
    // not count as part of the argument type.
    const BigNum::Value gold{1.5f, 3};
    EventCenter::Broadcast(EventName::UpdateGold, gold);
    // The types must match exactly, which is why the text is built as a std::string; a bare
    // literal would be deduced as a character pointer.
    EventCenter::Broadcast(EventName::unknow_0, 1, 2.5f, std::string("x"), true, 4);
    // The pieces are T for Mode::Ten, 3 for the weight of gold, 1 + 4 = 5, the text x, y for true,
    // and + because 2.5 is above 1.
    EXPECT_EQ(got, "T35xy+");
    // Two separate floats are not the same as one BigNum::Value, even though the value holds two
    // floats.
    EXPECT_NE(ErrorText([&] { EventCenter::Broadcast(EventName::UpdateGold, 1.5f, 3.0f); }), "");
    EventCenter::RemoveAllOf(&owner);
}

TEST(EventCenterTest, ListenerNeedsAnOwner) {
    EXPECT_THROW(EventCenter::AddListener<>(EventName::UpdatePower, nullptr, [] {}), EventCenterError);
    // The refusal has to come before anything is stored, so no empty event may remain.
    EXPECT_FALSE(EventCenter::HasEvent(EventName::UpdatePower));
}

}  // namespace
