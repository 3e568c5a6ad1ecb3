/*
 * Tests LocalData from both sides of an in-memory store: values saved through it are looked up in
 * the store by their full key, and damaged values are planted in the store and read through it.
 * The full keys begin with "Project_x", which holds only while the project code is 0, so the
 * fixture sets that code around each test. Many reads also repair what they find, so the tests
 * look at the returned value, at the stored value and at the number of log entries.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/base/Log.h"
#include "engine/prefs/PrefStore.h"
#include "framework/foundations/LocalData.h"
#include "tests/framework/foundations/FixtureAssets.h"

namespace {

// Each test gets an empty store. The project code is static and outlives a test, so it is reset
// both before and after; one test below switches it to 1.
class LocalDataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = eng::PrefStore::InMemory();
        eng::PrefStore::SetCurrent(store.get());
        LocalData::InitProjectCode(0);
    }
    void TearDown() override {
        LocalData::InitProjectCode(0);
        // The global pointer is cleared before the member that owns the store is destroyed.
        eng::PrefStore::SetCurrent(nullptr);
    }
    std::unique_ptr<eng::PrefStore> store;
};

TEST_F(LocalDataTest, AbsentValuesReadAsDefaults) {
    EXPECT_EQ(LocalData::GetInt("never"), 0);
    EXPECT_EQ(LocalData::GetFloat("never"), 0.0f);
    EXPECT_EQ(LocalData::GetString("never"), "");
    EXPECT_FALSE(LocalData::GetBool("never"));
    // An absent array reads as one zero, not as an empty vector, so a caller can use element 0
    // without checking the size.
    EXPECT_EQ(LocalData::GetIntArray("never"), std::vector<int>{0});
    EXPECT_EQ(LocalData::GetFloatArray("never"), std::vector<float>{0});
    // Reading a default must not save it: the store still has no keys after all the reads.
    EXPECT_EQ(store->KeyCount(), 0u);
}

// A key is the prefix, the name and, for some types, a suffix, run together; array elements add
// their index, as in Project_x + ids + IntArray + 1. Int, float and string have no suffix, so one
// name used with two of these types shares a single key.
TEST_F(LocalDataTest, KeyLayoutHasNoSeparators) {
    LocalData::SetInt("diamond", 7);
    LocalData::SetFloat("speed", 1.5f);
    LocalData::SetString("loginTime", "x");
    LocalData::SetBool("vibrate", true);
    LocalData::SetBool("bgm", false);
    LocalData::SetIntArray("ids", std::vector<int>{4, 5});
    LocalData::SetFloatArray("gold", std::vector<float>{1.5f, 2});

    EXPECT_EQ(store->GetInt("Project_xdiamond"), 7);
    EXPECT_EQ(store->GetFloat("Project_xspeed"), 1.5f);
    EXPECT_EQ(store->GetString("Project_xloginTime"), "x");
    EXPECT_EQ(store->GetString("Project_xvibrateBool"), "True");
    EXPECT_EQ(store->GetString("Project_xbgmBool"), "False");
    EXPECT_EQ(store->GetInt("Project_xidsIntArray"), 2);
    EXPECT_EQ(store->GetInt("Project_xidsIntArray0"), 4);
    EXPECT_EQ(store->GetInt("Project_xidsIntArray1"), 5);
    const auto length = store->Get("Project_xgoldFloatArray");
    ASSERT_TRUE(length && std::holds_alternative<int>(*length));  // the length of a float array is an int
    EXPECT_EQ(std::get<int>(*length), 2);
    EXPECT_EQ(store->GetFloat("Project_xgoldFloatArray0"), 1.5f);
    EXPECT_EQ(store->GetFloat("Project_xgoldFloatArray1"), 2.0f);
    // Five single values, plus a length and two elements for each of the two arrays: 5 + 3 + 3 =
    // 11.
    EXPECT_EQ(store->KeyCount(), 11u);

    // Keys are case-sensitive.
    EXPECT_EQ(LocalData::GetInt("Diamond"), 0);
    EXPECT_EQ(LocalData::GetInt("diamond"), 7);
}

TEST_F(LocalDataTest, PrefixFollowsTheProjectCode) {
    LocalData::InitProjectCode(1);
    LocalData::SetInt("level", 3);
    EXPECT_EQ(store->GetInt("Project_ylevel"), 3);
    eng::LogCapture capture;
    // An unknown code logs an error and leaves the prefix as it was, so later saves still go to
    // the project chosen before.
    LocalData::InitProjectCode(9);
    EXPECT_EQ(LocalData::Prefix(), "Project_y");
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1);
}

TEST_F(LocalDataTest, BoolReadsTrueOnlyForTrueInAnyCase) {
    // Case is ignored but the whole word must match, so "Truee" is false, and so are other usual
    // spellings of true such as "1" and "yes".
    const std::pair<const char*, bool> cases[] = {{"True", true},   {"true", true},  {"TRUE", true},
                                                  {"False", false}, {"", false},     {"yes", false},
                                                  {"1", false},     {"Truee", false}};
    for (const auto& [text, expected] : cases) {
        store->SetString("Project_xflagBool", text);
        EXPECT_EQ(LocalData::GetBool("flag"), expected) << '"' << text << '"';
    }
}

// Saving an array writes its length and elements and deletes nothing. After {1, 2, 3} and then
// {9}, the length is 1 and element 0 is 9, while 2 and 3 stay stored at indexes 1 and 2, where the
// length hides them.
TEST_F(LocalDataTest, ShorterArrayLeavesOldElementsButReadsItsOwnLength) {
    LocalData::SetIntArray("a", std::vector<int>{1, 2, 3});
    LocalData::SetIntArray("a", std::vector<int>{9});
    EXPECT_EQ(LocalData::GetIntArray("a"), std::vector<int>{9});
    EXPECT_EQ(store->GetInt("Project_xaIntArray1"), 2);
    EXPECT_EQ(store->GetInt("Project_xaIntArray2"), 3);
}

TEST_F(LocalDataTest, EmptyArrayWritesOnlyItsLengthAndReadsAsOneZero) {
    LocalData::SetIntArray("e", std::vector<int>{});
    LocalData::SetFloatArray("f", std::vector<float>{});
    EXPECT_EQ(store->KeyCount(), 2u);
    // The default of -1 tells a stored length of 0 from a key that was never written.
    EXPECT_EQ(store->GetInt("Project_xeIntArray", -1), 0);
    EXPECT_EQ(LocalData::GetIntArray("e"), std::vector<int>{0});
    EXPECT_EQ(LocalData::GetFloatArray("f"), std::vector<float>{0});
}

TEST_F(LocalDataTest, DamagedArrayLengthsAreSafe) {
    store->SetInt("Project_xnegIntArray", -4);
    EXPECT_EQ(LocalData::GetIntArray("neg"), std::vector<int>{0});
    // A length taken at its word would allocate two billion floats. It is cut to kMaxArrayLength
    // with one error logged, and the elements that do exist are still read.
    store->SetInt("Project_xhugeFloatArray", 2000000000);
    store->SetFloat("Project_xhugeFloatArray0", 3.5f);
    eng::LogCapture capture;
    const auto huge = LocalData::GetFloatArray("huge");
    EXPECT_EQ(huge.size(), static_cast<size_t>(LocalData::kMaxArrayLength));
    EXPECT_EQ(huge[0], 3.5f);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1);
    // A missing element reads 0.
    store->SetInt("Project_xholeIntArray", 3);
    store->SetInt("Project_xholeIntArray0", 1);
    EXPECT_EQ(LocalData::GetIntArray("hole"), (std::vector<int>{1, 0, 0}));
}

TEST_F(LocalDataTest, BigNumReadIsCheckedAgainstItsDefault) {
    // The fallback differs from all the pairs saved below, so getting it back proves that the
    // stored value was refused.
    const BigNum::Value fallback{7, 1};
    EXPECT_EQ(LocalData::GetBigNum("gold", fallback), fallback);  // never saved
    LocalData::SetFloatArray("gold", std::vector<float>{5});
    EXPECT_EQ(LocalData::GetBigNum("gold", fallback), fallback);  // length 1
    LocalData::SetFloatArray("gold", std::vector<float>{5, 1, 2});
    EXPECT_EQ(LocalData::GetBigNum("gold", fallback), fallback);  // length 3
    // Length 2 is right and both elements exist, but the second is an int. The element type alone
    // makes the read fall back.
    store->SetInt("Project_xgoldFloatArray", 2);
    store->SetFloat("Project_xgoldFloatArray0", 5);
    store->SetInt("Project_xgoldFloatArray1", 1);
    EXPECT_EQ(LocalData::GetBigNum("gold", fallback), fallback);  // element of another type
    LocalData::SetBigNum("gold", {2.5f, 3});
    EXPECT_EQ(LocalData::GetBigNum("gold", fallback), (BigNum::Value{2.5f, 3}));
    EXPECT_TRUE(LocalData::HasBigNum("gold"));
}

TEST_F(LocalDataTest, SavedIntsAreBroughtIntoTheirRangeAndSavedSoWithOneWarningPerKey) {
    struct Case {
        int saved, lo, hi, read;
    };
    // With the range 0 to 10, a saved 11 reads as 10 and a saved -1 as 0, while both ends are kept
    // as they are. In the last case the low end 3 lies above the high end -2, and the low end
    // wins.
    const Case cases[] = {{-1, 0, 10, 0},       {-1000000, 0, 10, 0}, {INT_MIN, 0, 10, 0}, {11, 0, 10, 10},
                          {INT_MAX, 0, 10, 10}, {7, 0, 10, 7},        {0, 0, 10, 0},       {10, 0, 10, 10},
                          {5, 3, -2, 3} /* an empty range reads its low end */};
    int n = 0;
    for (const Case& c : cases) {
        // The warning is given once per key in a run, so each case needs a key of its own; a
        // shared key would silence the later cases.
        const std::string key = "rangeCase" + std::to_string(n++);
        SCOPED_TRACE(key + " saved " + std::to_string(c.saved));
        store->SetInt("Project_x" + key, c.saved);
        eng::LogCapture capture;
        EXPECT_EQ(LocalData::GetInt(key, c.lo, c.hi), c.read);
        EXPECT_EQ(store->GetInt("Project_x" + key), c.read) << "the repaired value is saved";
        EXPECT_EQ(capture.Count(eng::LogLevel::Warning), c.saved == c.read ? 0 : 1);
        // Damaged again in the same run: repaired again, warned no more.
        store->SetInt("Project_x" + key, c.saved);
        EXPECT_EQ(LocalData::GetInt(key, c.lo, c.hi), c.read);
        // The capture spans both reads, so a count still at 1 shows that the second repair was
        // silent.
        EXPECT_EQ(capture.Count(eng::LogLevel::Warning), c.saved == c.read ? 0 : 1);
        EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);
    }
}

TEST_F(LocalDataTest, CountersSaturateInsteadOfWrapping) {
    struct Case {
        int saved, delta, hi, after;
    };
    // Plain int addition would overflow in the cases at INT_MAX and INT_MIN. Here the result stops
    // at the limits: 3 with -5 would be -2 and becomes 0, INT_MAX - 1 with 1 just reaches INT_MAX,
    // and 4 with 2 is an ordinary 6.
    const Case cases[] = {{INT_MAX, 1, LocalData::kCountLimit, LocalData::kCountLimit},
                          {LocalData::kCountLimit, INT_MAX, LocalData::kCountLimit, LocalData::kCountLimit},
                          {INT_MIN, -1, LocalData::kCountLimit, 0},
                          {3, -5, LocalData::kCountLimit, 0},
                          {INT_MAX - 1, 1, INT_MAX, INT_MAX},
                          {4, 2, 10, 6}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "counterCase" + std::to_string(n++);
        SCOPED_TRACE(key);
        store->SetInt("Project_x" + key, c.saved);
        EXPECT_EQ(LocalData::AddInt(key, c.delta, 0, c.hi), c.after);
        EXPECT_EQ(store->GetInt("Project_x" + key), c.after);
    }
}

TEST_F(LocalDataTest, SavedBigNumbersReadAsTheGameCanHoldThem) {
    {
        FixtureAssets assets;  // unit marks up to weight 5
        // The unit marks have to be loaded while the fixture's asset root is installed. They stay
        // loaded after the block ends, and the cases below depend on 5 being the highest weight.
        BigNum::LoadData();
    }
    // The fixture installed a store of its own for the block. The direct writes below and
    // LocalData must work on the same store again.
    eng::PrefStore::SetCurrent(store.get());
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        BigNum::Value saved, read;
    };
    // One weight step is a factor of 1000, so 500 at weight -1 becomes 0.5 at weight 0, and at -40
    // nothing is left but zero. Weights past 5 are capped at 999.999 with weight 5, a fraction is
    // cut off (1.5 becomes 1), and a NaN in either part gives zero. A mantissa of exactly 1000 is
    // accepted unchanged.
    const Case cases[] = {
        {"a normal value", {2.5f, 3}, {2.5f, 3}},
        {"zero", {0, 0}, {0, 0}},
        {"a mantissa rounding left at 1000", {1000, 2}, {1000, 2}},
        {"a NaN mantissa", {nan, 2}, {0, 0}},
        {"an infinite mantissa", {inf, 1}, {0, 0}},
        {"a negative infinite mantissa", {-inf, 1}, {0, 0}},
        {"a NaN weight", {5, nan}, {0, 0}},
        {"an infinite weight", {5, inf}, {999.999f, 5}},
        {"a weight past the last mark", {3.4e38f, 3.4e38f}, {999.999f, 5}},
        {"a weight just past the last mark", {1, 6}, {999.999f, 5}},
        {"a fractional weight", {2, 1.5f}, {2, 1}},
        {"a negative weight", {500, -1}, {0.5f, 0}},
        {"a far negative weight", {500, -40}, {0, 0}},
        {"a huge mantissa", {3.4e38f, 0}, {999.999f, 0}},
        {"a huge negative mantissa", {-3.4e38f, 2}, {-999.999f, 2}},
        {"zero at a weight past the marks", {0, 1e30f}, {0, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = "bigCase" + std::to_string(n++);
        // Written past LocalData, as an edited file loads.
        store->SetInt("Project_x" + key + "FloatArray", 2);
        store->SetFloat("Project_x" + key + "FloatArray0", c.saved[0]);
        store->SetFloat("Project_x" + key + "FloatArray1", c.saved[1]);
        // The expected values contain no NaN, so plain equality works. This read also performs the
        // repair that the next two lines look for in the store.
        EXPECT_EQ(LocalData::GetBigNum(key), c.read);
        EXPECT_EQ(store->GetFloat("Project_x" + key + "FloatArray0"), c.read[0]) << "saved repaired";
        EXPECT_EQ(store->GetFloat("Project_x" + key + "FloatArray1"), c.read[1]);
        // The shown text must contain a digit, which a printed "nan" or "inf" would not.
        EXPECT_NE(BigNum::Show(LocalData::GetBigNum(key)).find_first_of("0123456789"), std::string::npos);
    }
    // A floor: multipliers never read below 1, amounts never below 0.
    store->SetInt("Project_xmultiplierFloatArray", 2);
    store->SetFloat("Project_xmultiplierFloatArray0", nan);
    store->SetFloat("Project_xmultiplierFloatArray1", 0);
    // The second argument is the default and the third the floor. A NaN mantissa alone would read
    // as {0, 0}, and the floor lifts that to {1, 0}.
    EXPECT_EQ(LocalData::GetBigNum("multiplier", {1, 0}, {1, 0}), (BigNum::Value{1, 0}));
    store->SetFloat("Project_xamountFloatArray0", -3);
    store->SetFloat("Project_xamountFloatArray1", 2);
    store->SetInt("Project_xamountFloatArray", 2);
    EXPECT_EQ(LocalData::GetBigNum("amount", {0, 0}, {0, 0}), (BigNum::Value{0, 0}));
    // Read without a floor this time: {0, 0} can only come from the store, so the earlier read
    // replaced the saved -3.
    EXPECT_EQ(LocalData::GetBigNum("amount"), (BigNum::Value{0, 0})) << "saved at the floor";
}

TEST_F(LocalDataTest, NonFiniteFloatsNeverReachTheStore) {
    // Good values are saved first, so that a refused write shows up as the old value still being
    // there.
    LocalData::SetFloat("speed", 2);
    LocalData::SetBigNum("gold", {1, 1});
    eng::LogCapture capture;
    LocalData::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    LocalData::SetBigNum("gold", {std::numeric_limits<float>::infinity(), 0});
    // One bad element refuses the whole array. Had the good ones been written, gold would have
    // length 3 and no longer read as a big number.
    LocalData::SetFloatArray("gold", std::vector<float>{1, 2, -std::numeric_limits<float>::infinity()});
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 3);
    EXPECT_EQ(LocalData::GetFloat("speed"), 2.0f);
    EXPECT_EQ(LocalData::GetBigNum("gold"), (BigNum::Value{1, 1}));
    EXPECT_FALSE(store->HasKey("Project_xgoldFloatArray2"));
}

TEST_F(LocalDataTest, StoredTimesUseTheFixedTextAndSurviveDamage) {
    const eng::DateTime login{2026, 1, 5, 6, 5, 9};
    LocalData::SetTime("loginTime", login);
    // Month, day and hour are not padded, but minutes and seconds have two digits.
    EXPECT_EQ(store->GetString("Project_xloginTime"), "2026/1/5 6:05:09");
    EXPECT_EQ(LocalData::GetTime("loginTime"), login);
    EXPECT_EQ(LocalData::SecondsSince("loginTime", login.AddSeconds(3 * 86400 + 7)), 3 * 86400 + 7);

    const eng::DateTime now{2026, 2, 1, 12, 0, 0};
    // Text that does not parse counts as the present moment and is replaced by it: the elapsed
    // time is 0, and the next measurement starts from now. A date in another regional order with
    // PM is treated the same way. No error is logged, since the value has already been repaired.
    for (const char* damaged : {"", "garbage", "2026/13/40 99:00:00", "1/5/2026 6:05:09 PM"}) {
        store->SetString("Project_xofflineTime", damaged);
        eng::LogCapture capture;
        EXPECT_EQ(LocalData::SecondsSince("offlineTime", now), 0) << damaged;
        EXPECT_EQ(LocalData::GetTime("offlineTime"), now) << "rewritten with now";
        EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0);
    }
    // The year is padded to four digits, the month and day are not.
    EXPECT_EQ(LocalData::ShortDateText(eng::DateTime{1, 1, 1, 0, 0, 0}), "0001/1/1");
    EXPECT_EQ(LocalData::ShortDateText(login), "2026/1/5");
}

}  // namespace
