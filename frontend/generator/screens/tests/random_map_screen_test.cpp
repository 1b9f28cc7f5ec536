/*
 * Tests the random map screen through its mouse and tick handlers, then follows its values into
 * the generation settings and the written map. The fixture opens the screen; helpers split a click
 * into press and release so that ticks can run in between. State, sliders and buttons are also
 * written directly to reach limits without many clicks. Later tests generate a real map, read it
 * back and check which program the launcher was asked to start.
 */
#include "frontend/generator/screens/random_map_screen.h"

#include <QCursor>

#include "frontend/campaign/campaign_state.h"
#include "frontend/campaign/command_levels.h"
#include "frontend/common/generation_inputs.h"
#include "frontend/common/map_settings.h"
#include "frontend/generator/screens/testing/screen_fixture.h"
#include "gamedata/hex_map.h"
#include "platform/core/text_reader.h"

using namespace frontend;

namespace {

class RandomMapScreenTest : public frontend::testing::GeneratorScreenTest {
protected:
    void SetUp() override {
        GeneratorScreenTest::SetUp();
        // Opening the screen runs its Init, so every test begins with fresh buttons, sliders and
        // state.
        ShowScreen(SCREEN_RANDOM_MAP);
        QCursor::setPos(0, 0);  // over no slider
    }
    ScreenButton& Button(int i) { return RandomMapButtonAt(i); }
    void ClickButton(int i) { Click(Button(i).x + 2, Button(i).y + 2); }
    // A press without a release leaves the button held, which the repeat tests need.
    void Press(int i) { DispatchMouseDown(Button(i).x + 2, Button(i).y + 2); }
    void Release(int i) { DispatchMouseUp(Button(i).x + 2, Button(i).y + 2); }
    RandomMapScreenState& S() { return g_randomMapScreen; }
};

}  // namespace

TEST_F(RandomMapScreenTest, EachVisitStartsFresh) {
    // Size, a slider, a switch and the command level live in different places, so one value of
    // each is changed before leaving.
    S().width = 100;
    RandomMapSliderAt(3).value = 50;
    Button(kMapLakeSwitch).state = 1;
    g_newCampaignLevel = 4;
    ShowScreen(SCREEN_MAIN_MENU);
    ShowScreen(SCREEN_RANDOM_MAP);
    EXPECT_EQ(S().width, 40);
    EXPECT_EQ(S().height, 40);
    EXPECT_EQ(S().region, 1);
    EXPECT_EQ(g_newCampaignLevel, 1);
    for (int i = 0; i < kRandomMapSliderCount; ++i) EXPECT_EQ(RandomMapSliderAt(i).value, 0) << i;
    // The sliders are created anew on each visit, so the shorter range of this one has to be set
    // again as well.
    EXPECT_EQ(RandomMapSliderAt(kBaseElevationSlider).max, 12);
    EXPECT_EQ(RandomMapSliderAt(0).max, 100);
    EXPECT_EQ(Button(kMapLakeSwitch).state, 0);
}

TEST_F(RandomMapScreenTest, PlusAndMinusStepByTwoWithinTheirLimits) {
    struct Case {
        int button;
        int16_t from, to;
        bool height;
    };
    // Each side is tried inside its range and at its limits, where the value must stay at 400 or
    // 20.
    const Case cases[] = {
        {kMapWidthPlus, 40, 42, false},   {kMapWidthPlus, 398, 400, false}, {kMapWidthPlus, 400, 400, false},
        {kMapWidthMinus, 40, 38, false},  {kMapWidthMinus, 22, 20, false},  {kMapWidthMinus, 20, 20, false},
        {kMapHeightPlus, 40, 42, true},   {kMapHeightPlus, 400, 400, true}, {kMapHeightMinus, 40, 38, true},
        {kMapHeightMinus, 20, 20, true},
    };
    for (const Case& c : cases) {
        // Both sides go back to 40, so the last check can show that the other side did not move.
        S() = {40, 40, 1};
        (c.height ? S().height : S().width) = c.from;
        ClickButton(c.button);
        EXPECT_EQ(c.height ? S().height : S().width, c.to) << c.button << " from " << c.from;
        EXPECT_EQ(Button(c.button).state, 0);
        EXPECT_EQ(c.height ? S().width : S().height, 40);
    }
}

TEST_F(RandomMapScreenTest, AHeldButtonRepeatsOnEachTickUpToItsLimit) {
    S().width = 394;
    Press(kMapWidthPlus);  // 396
    HandleRandomMapTimer();
    HandleRandomMapTimer();  // 400
    // A third tick with the button still held must not pass the limit.
    HandleRandomMapTimer();
    EXPECT_EQ(S().width, 400);
    // The button is no longer drawn, and a press there does nothing.
    Release(kMapWidthPlus);
    // The press is refused at the limit, so the button is not even marked as down.
    Press(kMapWidthPlus);
    EXPECT_EQ(Button(kMapWidthPlus).state, 0);
    Release(kMapWidthPlus);
    S().height = 24;
    Press(kMapHeightMinus);
    // The press takes 24 to 22 and the first tick to 20; the other four ticks change nothing.
    for (int i = 0; i < 5; ++i) HandleTimer();  // through the shell: no switch pending, so the tick
    EXPECT_EQ(S().height, 20);
    Release(kMapHeightMinus);
    // After the release a tick must not step any more, for either side.
    HandleRandomMapTimer();
    EXPECT_EQ(S().height, 20);
    EXPECT_EQ(S().width, 400);
}

TEST_F(RandomMapScreenTest, CommandLevelStepsOnThePressAndRegionOnARelease) {
    for (int expected : {2, 3, 4, 5, 1}) {
        Press(kMapCommandLevel);
        // Checked before the release, because the level already changes on the press.
        EXPECT_EQ(g_newCampaignLevel, expected);
        // The release away from the button neither undoes the step nor adds another.
        DispatchMouseUp(5, 5);
    }
    for (int expected : {2, 3, 4, 5, 1}) {
        // The region needs press and release on the button; five clicks lead from 1 round to 1
        // again.
        ClickButton(kMapRegion);
        EXPECT_EQ(S().region, expected);
    }
    Press(kMapRegion);
    DispatchMouseUp(5, 5);  // released elsewhere: no step
    EXPECT_EQ(S().region, 1);
    EXPECT_EQ(Button(kMapRegion).state, 0);
}

TEST_F(RandomMapScreenTest, SwitchesFlipOnThePress) {
    for (int i : {kMapLakeSwitch, kMapRiverSwitch, kMapCoastSwitch}) {
        Press(i);
        EXPECT_EQ(Button(i).state, 1);
        // The release must leave the switch on; only the next press turns it off.
        Release(i);
        EXPECT_EQ(Button(i).state, 1);
        ClickButton(i);
        EXPECT_EQ(Button(i).state, 0);
    }
}

TEST_F(RandomMapScreenTest, SlidersTakeThePressAndFollowTheMouseWhileHeldOverThem) {
    // Column 2, row 3 (forest): x 190, y 325, 150 wide for 0-100.
    Slider& forest = RandomMapSliderAt(1 * kDensityRows + 2);
    // 75 of the slider's 150 pixels is half way, so the value becomes 50.
    DispatchMouseDown(190 + 75, 328);
    EXPECT_EQ(forest.value, 50);
    EXPECT_TRUE(IsRandomMapSliderPressed(1 * kDensityRows + 2));
    // The tick asks for the cursor's position instead of waiting for a mouse event, so the test
    // moves the cursor itself. 150 of 150 pixels gives 100.
    QCursor::setPos(190 + 150, 330);
    HandleRandomMapTimer();
    EXPECT_EQ(forest.value, 100);
    // y 310 is 15 pixels above the slider's top edge at 325.
    QCursor::setPos(190 + 30, 310);  // off the slider: the drag ends
    HandleRandomMapTimer();
    EXPECT_FALSE(IsRandomMapSliderPressed(1 * kDensityRows + 2));
    // Back on the slider, 30 of 150 pixels would mean 20. The value stays at 100 because the drag
    // has already ended.
    QCursor::setPos(190 + 30, 330);
    HandleRandomMapTimer();
    EXPECT_EQ(forest.value, 100);
    DispatchMouseUp(190 + 30, 330);
    // The vertical base elevation slider: 0 at the bottom, 12 at the top.
    DispatchMouseDown(320, 95);
    EXPECT_EQ(RandomMapSliderAt(kBaseElevationSlider).value, 12);
    DispatchMouseUp(320, 95);
    EXPECT_FALSE(IsRandomMapSliderPressed(kBaseElevationSlider));
    DispatchMouseDown(320, 95 + 129);
    EXPECT_EQ(RandomMapSliderAt(kBaseElevationSlider).value, 0);
}

TEST_F(RandomMapScreenTest, TheSettingsTakeTheSlidersClampedToTheirRanges) {
    S() = {120, 60, 3};
    // Each slider gets the number of its setting, so a setting filled from the wrong slider shows
    // at once: streams is setting 8 and must be 8.
    for (int i = 0; i < kDensitySliderCount; ++i) RandomMapSliderAt(i).value = static_cast<int16_t>(i + 1);
    // Values written directly skip the mouse handling, so they can lie outside the range: 130 must
    // become 100, -7 must become 0 and 15 on the elevation slider 12.
    RandomMapSliderAt(0).value = 130;   // hills past the end
    RandomMapSliderAt(1).value = -7;    // rough below it
    RandomMapSliderAt(kBaseElevationSlider).value = 15;
    Button(kMapRiverSwitch).state = 1;
    // A value left from earlier use must be cleared, since no slider would overwrite it.
    g_randomMapSettings.cactus = 40;  // no slider: 0
    ApplyRandomMapSettings();
    const RandomMapSettings& m = g_randomMapSettings;
    EXPECT_EQ(g_mapDimensions.width, 120);
    EXPECT_EQ(g_mapDimensions.height, 60);
    EXPECT_EQ(m.theatre, -1);
    EXPECT_EQ(m.baseElevation, 12);
    EXPECT_EQ(m.hills, 100);
    EXPECT_EQ(m.rough, 0);
    EXPECT_EQ(m.cliffs, 3);
    EXPECT_EQ(m.streams, 8);
    EXPECT_EQ(m.gullies, 9);
    EXPECT_EQ(m.forest, 11);
    EXPECT_EQ(m.unused12, 12);
    EXPECT_EQ(m.roads, 16);
    EXPECT_EQ(m.rails, 17);
    EXPECT_EQ(m.industry, 23);
    EXPECT_EQ(m.unused24, 24);
    EXPECT_EQ(m.cactus, 0);
    EXPECT_FALSE(m.lakeSwitch);
    EXPECT_TRUE(m.riverSwitch);
    EXPECT_FALSE(m.coastSwitch);
}

TEST_F(RandomMapScreenTest, GenerateWritesRandomMapAndOpensItInTheMapEditor) {
    // Uses the untouched start values: 40 x 40, region 1 and every slider at 0.
    ClickButton(kMapGenerate);  // right after Init
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"vnmap.exe", "-f", "Random.Map"}));
    // Starting the map editor also asks the front end to quit.
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    EXPECT_EQ(g_randomMapSettings.region, 1);

    CHexMap map;
    platform::TextReader in;
    // The map is read back from disk, so the checks cover what was written and not what is in
    // memory.
    ASSERT_TRUE(in.Open("Random.MAP"));
    ASSERT_TRUE(map.Read(in));
    EXPECT_EQ(map.GetColumns(), 40);
    EXPECT_EQ(map.GetRows(), 40);
    EXPECT_EQ(map.GetTheatre(), -1);
    // Nothing but open ground: every density was 0 and the switches off.
    for (int c = 0; c < 40; ++c)
        for (int r = 0; r < 40; ++r) ASSERT_EQ(map.GetStoredTerrain(c, r), map.GetStoredTerrain(0, 0)) << c << "," << r;
    EXPECT_EQ(map.GetLabels().Count(), 2u);  // two town labels: 40 x 40 / 800
}

TEST_F(RandomMapScreenTest, TheMapEditorThatCannotStartLeavesTheScreenOpen) {
    // Only the next start fails, so the second click below can succeed.
    launcher.failNext = true;
    ClickButton(kMapGenerate);
    EXPECT_EQ(g_requestedScreen, SCREEN_RANDOM_MAP);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Program Start Error");
    // After the failed start the screen is still usable and its other button works.
    ClickButton(kMapEditor);
    // The count is one, so the failed start was not recorded.
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"vnmap.exe", "-f"}));
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    EXPECT_TRUE(g_music);  // a tool: the music plays on until the front end ends
}

TEST_F(RandomMapScreenTest, BackAndQuitActWithoutASecondHitTest) {
    Press(kMapBack);
    // The point (5, 5) is on neither button, so the pressed state alone must be enough to act.
    DispatchMouseUp(5, 5);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    // Restores the request so that the Quit result cannot be mistaken for the one from Back.
    g_requestedScreen = SCREEN_RANDOM_MAP;
    Press(kMapQuit);
    DispatchMouseUp(5, 5);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
}

TEST(RandomMapNamesTest, RegionsAndCommandLevels) {
    EXPECT_STREQ(MapRegionName(1), "Russian");
    EXPECT_STREQ(MapRegionName(5), "Balkan Countries");
    EXPECT_STREQ(MapRegionName(15), "Tunisia/Morroco/Algeria");
    EXPECT_STREQ(MapRegionName(23), "Pacific Islands");
    // 0 is below the table and falls back to the first name.
    EXPECT_STREQ(MapRegionName(0), "Russian");
    // 5 is the last region the button reaches, although names exist up to 23.
    EXPECT_EQ(CycleMapRegion(5), 1);
    EXPECT_STREQ(CommandLevelName(1), "Battalion");
    EXPECT_STREQ(CommandLevelName(5), "Corps");
    EXPECT_STREQ(CommandLevelName(6), "");
}
