/*
 * Checks how Device turns locale names into languages and how it stores screen and app details.
 * Those details are static state shared by the whole process, so the tests that change them call
 * Device::Reset to return to the defaults. Language parsing takes its input as an argument and is
 * checked from a table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Device.h"

namespace eng {
namespace {

TEST(Device, ParsesLocaleNames) {
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // Case, the separator and any suffix after a dot or @ make no difference. For Chinese a script
    // tag outranks the region, so zh-Hant-CN is Traditional although zh_CN is Simplified; with
    // neither, zh means Simplified.
    const Case cases[] = {
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_SG.UTF-8", SystemLanguage::ChineseSimplified},
        {"ZH-cn", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"en", SystemLanguage::English},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en-GB@euro", SystemLanguage::English},
        {"fr_FR", SystemLanguage::Other},
        {"zha", SystemLanguage::Other},  // another language whose code starts with "zh"
        {"eng", SystemLanguage::Other},
        {"C", SystemLanguage::Other},
        {"POSIX", SystemLanguage::Other},
        {"", SystemLanguage::Other},
    };
    // Comparing names instead of enum values makes a failure readable, and the std::string makes
    // it a comparison of text.
    for (const Case& c : cases)
        EXPECT_EQ(Device::LanguageName(Device::ParseLanguage(c.locale)),
                  std::string(Device::LanguageName(c.expected)))
            << "locale \"" << c.locale << "\"";
}

TEST(Device, DefaultsAreThePhoneAndResetRestoresThem) {
    Device::Reset();
    EXPECT_EQ(Device::screenWidth(), 1080);
    EXPECT_EQ(Device::screenHeight(), 1920);
    EXPECT_FLOAT_EQ(Device::dpi(), 440);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Device::appId(), "") << "the app names its product (AppConfig)";
    EXPECT_EQ(Device::appVersion(), "");
    EXPECT_FALSE(Device::keepAwake());

    // Every value set here differs from its default, so the checks after Reset cannot pass by
    // coincidence.
    Device::SetScreen(720, 1280, 320);
    Device::SetSystemLanguage(SystemLanguage::English);
    Device::SetAppId("com.example.game");
    Device::SetAppVersion("2.3.4");
    Device::SetKeepAwake(true);
    EXPECT_EQ(Device::screenWidth(), 720);
    EXPECT_EQ(Device::appId(), "com.example.game");
    EXPECT_EQ(Device::appVersion(), "2.3.4");
    EXPECT_TRUE(Device::keepAwake());
    Device::Reset();
    EXPECT_EQ(Device::screenWidth(), 1080);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Device::appId(), "");
    EXPECT_EQ(Device::appVersion(), "");
    EXPECT_FALSE(Device::keepAwake());
}

TEST(Device, ScreenValuesThatWouldBreakDivisionAreMadeSafe) {
    // Sizes divide in screen fitting; a missing density is a legal report (0) but never negative or NaN.
    Device::SetScreen(0, -5, std::nanf(""));
    // Both zero and a negative size are raised to 1, the smallest size that can be divided by.
    EXPECT_EQ(Device::screenWidth(), 1);
    EXPECT_EQ(Device::screenHeight(), 1);
    // NaN equals nothing, itself included, so this passes only if it was replaced by 0.
    EXPECT_EQ(Device::dpi(), 0.0f);
    // The sizes are valid this time, which leaves the negative density as the only value to
    // correct.
    Device::SetScreen(1080, 1920, -1);
    EXPECT_EQ(Device::dpi(), 0.0f);
    // Without this, later tests in the same process would start with a density of 0.
    Device::Reset();
}

}  // namespace
}  // namespace eng
