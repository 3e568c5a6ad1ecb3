/*
 * Checks the command line parser without starting the game. A full option list must land in typed
 * fields, and unusable input must throw an OptionError whose text gives the reason. Parse gets the
 * arguments as a plain list without a program name. The later tests look at the default save path,
 * which depends on the process environment, and compare the printed help with the README.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppOptions.h"

namespace {

TEST(AppOptions, ReadsEveryOption) {
    const AppOptions o = AppOptions::Parse({"--headless",
                                            "--dt",
                                            "0.05",
                                            "--seconds",
                                            "5",
                                            "--save",
                                            "s.db",
                                            "--assets",
                                            "a",
                                            "--clock",
                                            "2026-03-04 05:06:07",
                                            "--lang",
                                            "zh-Hant",
                                            "--device",
                                            "720x1280@320",
                                            "--seed",
                                            "42",
                                            "--ads",
                                            "noreward",
                                            "--events",
                                            "e.jsonl",
                                            "--script",
                                            "p.txt",
                                            "--shot",
                                            "o.png"});
    EXPECT_TRUE(o.headless);
    // Values read through * are optional, so "not given" differs from any given value; paths and
    // the device size are plain members with a default.
    EXPECT_FLOAT_EQ(*o.dt, 0.05f);
    EXPECT_DOUBLE_EQ(*o.seconds, 5);
    EXPECT_EQ(o.savePath, "s.db");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(*o.clock, (eng::DateTime{2026, 3, 4, 5, 6, 7}));
    EXPECT_EQ(*o.language, eng::SystemLanguage::ChineseTraditional);
    EXPECT_EQ(o.deviceWidth, 720);
    EXPECT_EQ(o.deviceHeight, 1280);
    EXPECT_FLOAT_EQ(o.deviceDpi, 320);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.ads, "noreward");
    EXPECT_EQ(o.eventsPath, "e.jsonl");
    EXPECT_EQ(o.scriptPath, "p.txt");
    EXPECT_EQ(o.shotPath, "o.png");
    // --frames needs a parse of its own because it cannot stand beside the --seconds used above.
    // The same short list shows the defaults.
    const AppOptions d = AppOptions::Parse({"--frames", "3"});
    EXPECT_FALSE(d.headless);
    EXPECT_EQ(*d.frames, 3);
    EXPECT_EQ(d.deviceWidth, 1080);
    EXPECT_FALSE(d.dt);
}

TEST(AppOptions, RefusesWhatItCannotUseAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    // The values are chosen near valid ones: 2x must not read as 2, nan is text that common number
    // parsers accept, and 30 February has the right shape but is not in the calendar.
    const Case cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "must not be negative"},
        {{"--frames", "2x"}, "whole number"},
        {{"--dt", "0"}, "--dt must be above 0"},
        {{"--seconds", "nan"}, "expects a number"},
        {{"--clock", "yesterday"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--clock", "2026-02-30 10:00:00"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--lang", "fr"}, "zh-Hans, zh-Hant or en"},
        {{"--device", "1080"}, "WxH@DPI"},
        {{"--device", "0x100@1"}, "1 to 16384"},
        {{"--ads", "maybe"}, "fill, nofill or noreward"},
        {{"--frames", "1", "--seconds", "1"}, "cannot both"},
        {{"--window"}, "unknown option"},
    };
    for (const Case& c : cases) {
        try {
            AppOptions::Parse(c.args);
            // Reached only when Parse did not throw. ADD_FAILURE records it and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const OptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(AppOptions, TheSaveFileDefaultsToTheUsersDataFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, because the pointer from getenv may not survive a change of the
    // variable.
    const std::string saved = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(AppOptions::DefaultSavePath(), "/tmp/xdg-test/idlegame/save.db");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_NE(AppOptions::DefaultSavePath().find("/.local/share/idlegame/save.db"), std::string::npos);
    // Put back only if it was set before; otherwise it stays unset, as it was found.
    if (xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace

namespace {

// What --help offers, the README's command line explains.
TEST(AppOptions, TheReadmeExplainsEveryOptionTheHelpPrints) {
    std::ifstream in(std::string(IDLE_SOURCE_DIR) + "/README.md");
    std::ostringstream readme;
    readme << in.rdbuf();
    ASSERT_FALSE(readme.str().empty());
    std::istringstream usage(AppOptions::Usage());
    int options = 0;
    // A word such as --dt is searched with a backtick before it and none after, so the README may
    // write the option together with its value.
    for (std::string word; usage >> word;) {
        if (word.rfind("--", 0) != 0) continue;
        ++options;
        EXPECT_NE(readme.str().find("`" + word), std::string::npos) << word << " is not in README.md";
    }
    // Without this, a help text with no recognisable options would pass the loop unchecked.
    EXPECT_GT(options, 10);
}

}  // namespace
