// The large-screen test and the canvas fitting.
#include <string>

#include "ToolScene.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"
#include "framework/tools/Tool.h"

namespace tooltest {
namespace {

// Puts made-up screens, densities and platform names in front of Tool::CheckPad and
// Tool::MatchScreen and checks what they answer. Each case struct is one row of a table, and
// INSTANTIATE_TEST_SUITE_P makes a separate test of each row. A test writes its row into the
// global eng::Device and eng::Screen state first and only then calls the Tool singleton, which
// takes no screen arguments. Fitting results are read back from both the singleton and the scaler.
struct PadCase {
    const char* name;
    const char* platform;
    int w, h;
    float dpi;
    bool pad;
};

class CheckPad : public ::testing::TestWithParam<PadCase> {
  protected:
    // The platform and the screen are static state, so without the reset one row's values would
    // leak into the next test.
    void TearDown() override {
        eng::Device::Reset();
        eng::Screen::Reset();
    }
};

TEST_P(CheckPad, ReadsTheScreen) {
    const PadCase& c = GetParam();
    eng::Device::SetPlatform(c.platform);
    eng::Screen::Set(c.w, c.h, c.dpi);
    EXPECT_EQ(Tool::instance().CheckPad(), c.pad);
}

// The divisor is three times the density: the phone's diagonal is about 2203 px, and 2203 / 1320 =
// 1.7. The two tablets bracket the limit from both sides. 50000 squared is 2.5e9, already more
// than a signed 32-bit int holds.
INSTANTIATE_TEST_SUITE_P(
    Tool, CheckPad,
    ::testing::Values(PadCase{"phone", "Headless", 1080, 1920, 440, false},
                      PadCase{"tablet21inch", "Headless", 1536, 2048, 100, true},   // 2560 px / 300 = 8.5
                      PadCase{"tablet19inch", "Headless", 1536, 2048, 132, false},  // 2560 px / 396 = 6.5
                      PadCase{"noDensity", "Headless", 1080, 1920, 0, true},  // the quotient is infinite
                      PadCase{"hugeScreen", "Headless", 50000, 50000, 1000, true},  // squares past 32 bits
                      // The desktop window stands in for a development editor: the aspect test.
                      PadCase{"desktopPortrait", Tool::kDesktopPlatform, 1080, 1920, 96,
                              false},  // exactly 9:16 is not wider
                      PadCase{"desktopWider", Tool::kDesktopPlatform, 1200, 1920, 96, true},
                      PadCase{"desktopLandscape", Tool::kDesktopPlatform, 1920, 1080, 0, true}),
    [](const ::testing::TestParamInfo<PadCase>& i) { return std::string(i.param.name); });

struct FitCase {
    const char* name;
    int w, h;
    float dpi;
    float match;
    // Expected Tool::screenWidth and screenHeight after the call.
    float canvasW, canvasH;
    // Expected scaler values after the call; they differ from the starting ones only in the pad
    // row.
    float refW, refH, matchAfter;
};

// ToolTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MatchScreen : public ToolTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(MatchScreen, LeavesTheCanvasSizeInReferenceUnits) {
    const FitCase& c = GetParam();
    eng::Screen::Set(c.w, c.h, c.dpi);
    auto* scaler = canvas()->GetComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = c.match;
    Tool::instance().MatchScreen(scaler);
    EXPECT_FLOAT_EQ(Tool::instance().screenWidth, c.canvasW);
    EXPECT_FLOAT_EQ(Tool::instance().screenHeight, c.canvasH);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.x, c.refW);
    EXPECT_FLOAT_EQ(scaler->referenceResolution.y, c.refH);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.matchAfter);
}

// Fitting the width, smallPhone scales by 1080 / 720 = 1.5, and 1280 * 1.5 = 1920. Fitting the
// height, halfWeight scales by 1920 / 2400 = 0.8, and 1080 * 0.8 = 864.
INSTANTIATE_TEST_SUITE_P(
    Tool, MatchScreen,
    ::testing::Values(FitCase{"reference", 1080, 1920, 440, 0, 1080, 1920, 1080, 1920, 0},
                      FitCase{"smallPhone", 720, 1280, 320, 0, 1080, 1920, 1080, 1920, 0},
                      FitCase{"tallPhone", 1080, 2400, 440, 0, 1080, 2400, 1080, 1920, 0},
                      // Any weight but 0 fits the height.
                      FitCase{"halfWeight", 1080, 2400, 440, 0.5f, 864, 1920, 1080, 1920, 0.5f},
                      // A pad is laid out at its own pixel size, fitting the height.
                      FitCase{"pad", 1536, 2048, 100, 0, 1536, 2048, 1536, 2048, 1}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tooltest
