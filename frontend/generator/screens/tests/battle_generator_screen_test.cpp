/*
 * Drives the battle generator screen through simulated clicks in a temporary game folder and
 * checks the settings, files, message boxes and program starts that follow. The fixture opens the
 * screen with a small map table and two icon sheets; the tests then press buttons, or write the
 * shared g_battleSettings directly to reach a starting point quickly. They cover the arrows,
 * locks, Random and Default, then Generate with its failures. The last test checks the value names
 * without opening a screen.
 */
#include "frontend/generator/screens/battle_generator_screen.h"

#include <map>

#include "frontend/common/random_numbers.h"
#include "frontend/generator/screens/testing/screen_fixture.h"
#include "frontend/shell/wait_dialogs.h"
#include "gamedata/scenario.h"
#include "platform/core/text_reader.h"

using namespace frontend;

namespace {

class BattleGeneratorScreenTest : public frontend::testing::GeneratorScreenTest {
protected:
    void SetUp() override {
        // The base set-up creates the game folder and its data, so the files below can only be
        // written after it.
        GeneratorScreenTest::SetUp();
        // Three prepared maps; British (9) and American (10) sheets but no others.
        game.Write("Map Description.dat",
                   "10 0 0 0 0 0 0 0 0 0 0 20 0 0 0 0 40 0 0 0 30 0 0 0 0 0 0 0 0 0 Open Steppe\n"
                   "30 10 0 0 0 0 0 0 0 0 0 40 0 0 0 0 40 0 0 0 30 0 0 0 0 0 0 0 0 0 Wooded Hills\n"
                   "5 0 0 0 0 0 0 0 0 0 0 10 0 0 0 0 60 0 0 0 50 0 0 0 0 0 0 0 0 0 Farmland\n");
        // Empty files are enough, as these tests depend only on whether a nation's sheet is there.
        game.Write("icons2d09.bmp", "");
        game.Write("icons2d10.bmp", "");
        // The settings are global and Init keeps the enemy, so a value from an earlier test would
        // survive without this reset.
        g_battleSettings = BattleGeneratorSettings{};
        ShowScreen(SCREEN_BATTLE_GENERATOR);
    }
    ScreenButton& Button(int i) { return BattleGeneratorButtonAt(i); }
    // Two pixels in from the top left corner is inside the button.
    void ClickButton(int i) { Click(Button(i).x + 2, Button(i).y + 2); }
    void CloseAllLocks(bool closed) {
        // Relies on the lock enumerators being consecutive from year to map. The states are
        // written directly, without clicks.
        for (int i = kGenYearLock; i <= kGenMapLock; ++i) Button(i).state = closed ? 1 : 0;
    }
};

}  // namespace

TEST_F(BattleGeneratorScreenTest, InitSetsTheStartValuesAndKeepsTheNations) {
    // All seven values checked against the start values differ from them here, so one that Init
    // failed to reset would show.
    g_battleSettings = {1944, 2, 3, 5, 4, 9, 3, 0, 1, 10};
    // Leaving and coming back makes Init run again over the changed settings.
    ShowScreen(SCREEN_MAIN_MENU);
    ShowScreen(SCREEN_BATTLE_GENERATOR);
    const BattleGeneratorSettings& s = g_battleSettings;
    EXPECT_EQ(std::tie(s.year, s.month, s.region, s.weather, s.forceSize, s.missionType, s.mapNumber),
              std::make_tuple(int16_t{1941}, int16_t{6}, int16_t{1}, int16_t{1}, int16_t{1}, int16_t{1}, 1));
    // The enemy is the value that must survive the new visit.
    EXPECT_EQ(s.enemy, 10);
    for (int i = 0; i < kBattleGeneratorButtonCount; ++i) EXPECT_EQ(Button(i).state, 0) << i;
}

TEST_F(BattleGeneratorScreenTest, EveryArrowStepsItsValueAndWraps) {
    BattleGeneratorSettings& s = g_battleSettings;
    struct Case {
        int arrow;
        int from, to;
        // Map number, nation and enemy are int and the other values int16_t, so each case sets
        // exactly one of the two pointers.
        int* value32;
        int16_t* value16;
    };
    // Each arrow is tried inside its range and at its wrap. Weather 0 and 10 and force size 0 lie
    // outside the arrows' cycles, though Random can produce them; from there the arrow goes to 1.
    const Case cases[] = {
        {kGenYearArrow, 1941, 1942, nullptr, &s.year},     {kGenYearArrow, 1945, 1939, nullptr, &s.year},
        {kGenMonthArrow, 6, 7, nullptr, &s.month},         {kGenMonthArrow, 12, 1, nullptr, &s.month},
        {kGenRegionArrow, 2, 3, nullptr, &s.region},       {kGenRegionArrow, 3, 1, nullptr, &s.region},
        {kGenWeatherArrow, 8, 9, nullptr, &s.weather},     {kGenWeatherArrow, 9, 1, nullptr, &s.weather},
        {kGenWeatherArrow, 0, 1, nullptr, &s.weather},     {kGenWeatherArrow, 10, 1, nullptr, &s.weather},
        {kGenForceSizeArrow, 4, 5, nullptr, &s.forceSize}, {kGenForceSizeArrow, 5, 1, nullptr, &s.forceSize},
        {kGenForceSizeArrow, 0, 1, nullptr, &s.forceSize}, {kGenMissionArrow, 10, 11, nullptr, &s.missionType},
        {kGenMissionArrow, 11, 1, nullptr, &s.missionType}, {kGenMapArrow, 1, 2, &s.mapNumber, nullptr},
        {kGenMapArrow, 3, 1, &s.mapNumber, nullptr},        // past the last line of "Map Description.dat"
        {kGenNationArrow, 1, 1, &s.nation, nullptr},        // no other Axis nation has its icon sheet
        {kGenEnemyArrow, 0, 9, &s.enemy, nullptr},          {kGenEnemyArrow, 9, 10, &s.enemy, nullptr},
        {kGenEnemyArrow, 10, 0, &s.enemy, nullptr},
    };
    for (const Case& c : cases) {
        // The starting value is written straight into the settings, so a case does not depend on
        // the one before it.
        if (c.value32) *c.value32 = c.from;
        else *c.value16 = static_cast<int16_t>(c.from);
        ClickButton(c.arrow);
        EXPECT_EQ(c.value32 ? *c.value32 : *c.value16, c.to) << "arrow " << c.arrow << " from " << c.from;
        EXPECT_EQ(Button(c.arrow).state, 0);
    }
    // The screen is not reopened after the file appears, so the arrow has to find the new sheet at
    // the click.
    game.Write("icons2d02.bmp", "");  // Italian: now offered to the Axis player
    s.nation = 1;
    ClickButton(kGenNationArrow);
    EXPECT_EQ(s.nation, 2);
    // None of the clicks above may leave the screen or start a program.
    EXPECT_EQ(g_requestedScreen, SCREEN_BATTLE_GENERATOR);
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(BattleGeneratorScreenTest, AReleaseAwayFromTheButtonDoesNothing) {
    DispatchMouseDown(Button(kGenYearArrow).x + 2, Button(kGenYearArrow).y + 2);
    EXPECT_EQ(Button(kGenYearArrow).state, 1);
    // The point (10, 10) is off the arrow: the button comes up but the year stays.
    DispatchMouseUp(10, 10);
    EXPECT_EQ(Button(kGenYearArrow).state, 0);
    EXPECT_EQ(g_battleSettings.year, 1941);
    DispatchMouseDown(Button(kGenQuit).x + 2, Button(kGenQuit).y + 2);
    // Pressed on Quit, released on Back: neither acts, because a button needs both the press and
    // the release.
    DispatchMouseUp(Button(kGenBack).x + 2, Button(kGenBack).y + 2);
    EXPECT_EQ(g_requestedScreen, SCREEN_BATTLE_GENERATOR);
    ClickButton(kGenBack);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    // Back has only requested a switch and no tick has run, so the screen is still current.
    // Putting the request back lets the Quit click show its own effect.
    g_requestedScreen = SCREEN_BATTLE_GENERATOR;
    ClickButton(kGenQuit);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
}

TEST_F(BattleGeneratorScreenTest, LocksToggleOnThePressAndHoldTheirValuesAgainstRandom) {
    for (int lock = kGenYearLock; lock <= kGenMapLock; ++lock) {
        // The first click closes the lock and the second opens it, so every lock is open again
        // after the loop.
        ClickButton(lock);
        EXPECT_EQ(Button(lock).state, 1) << lock;
        ClickButton(lock);
        EXPECT_EQ(Button(lock).state, 0) << lock;
    }
    // All closed: Random changes nothing.
    BattleGeneratorSettings& s = g_battleSettings;
    // The year 1939 lies below the 1941-1945 that Random draws from, so a lock that failed to hold
    // it would show at the first click.
    s = {1939, 11, 2, 4, 3, 7, 2, 0, 1, 0};
    const BattleGeneratorSettings before = s;
    CloseAllLocks(true);
    // A fixed seed makes the draws the same on every run.
    SeedRandomWith(7);
    for (int i = 0; i < 20; ++i) ClickButton(kGenRandom);
    EXPECT_EQ(std::tie(s.year, s.month, s.region, s.weather, s.forceSize, s.missionType, s.mapNumber),
              std::tie(before.year, before.month, before.region, before.weather, before.forceSize,
                       before.missionType, before.mapNumber));
    // One lock closed at a time: only its value holds; the others take every
    // value of their ranges.
    struct Value {
        int lock;
        // The getters read the settings by reference at each call, and returning int hides the
        // different field types.
        std::function<int()> get;
        int lo, hi;
    };
    // The ranges are those of Random and can differ from the arrows': years start at 1941, not
    // 1939, and map numbers go up to 52 although the table written here has three lines.
    const Value values[] = {
        {kGenYearLock, [&] { return s.year; }, 1941, 1945},
        {kGenMonthLock, [&] { return s.month; }, 1, 12},
        {kGenRegionLock, [&] { return s.region; }, 1, 3},
        {kGenWeatherLock, [&] { return s.weather; }, 0, 10},
        {kGenForceSizeLock, [&] { return s.forceSize; }, 0, 5},
        {kGenMissionLock, [&] { return s.missionType; }, 1, 11},
        {kGenMapLock, [&] { return s.mapNumber; }, 1, 52},
    };
    for (const Value& held : values) {
        // Every round starts from the same values, so the held one is known and the others are
        // free to move.
        s = before;
        CloseAllLocks(false);
        Button(held.lock).state = 1;
        const int kept = held.get();
        std::map<int, std::set<int>> seen;
        // The map number has the most values, 52. If they are equally likely, the chance of
        // missing a given one in 1000 clicks is (51/52)^1000, about 4 in a billion.
        for (int i = 0; i < 1000; ++i) {
            ClickButton(kGenRandom);
            ASSERT_EQ(held.get(), kept) << "lock " << held.lock;
            for (const Value& v : values) seen[v.lock].insert(v.get());
        }
        for (const Value& v : values) {
            // The held value has only one entry in its set, so the range checks would fail on it.
            if (v.lock == held.lock || v.lock == kGenWeatherLock) continue;  // weather: as the tables give it
            EXPECT_EQ(*seen[v.lock].begin(), v.lo) << "lock " << v.lock;
            EXPECT_EQ(*seen[v.lock].rbegin(), v.hi) << "lock " << v.lock;
            // Lowest, highest and count together leave no gap: months from 1 to 12 with 12
            // different values must include every month.
            EXPECT_EQ(seen[v.lock].size(), static_cast<std::size_t>(v.hi - v.lo + 1)) << "lock " << v.lock;
        }
        // Weather is only checked to stay within 0-10, not to reach each value.
        if (held.lock != kGenWeatherLock) {
            EXPECT_GE(*seen[kGenWeatherLock].begin(), 0);
            EXPECT_LE(*seen[kGenWeatherLock].rbegin(), 10);
        }
    }
}

TEST_F(BattleGeneratorScreenTest, DefaultRestoresTheUnlockedValuesOnly) {
    BattleGeneratorSettings& s = g_battleSettings;
    s = {1944, 3, 3, 7, 4, 9, 3, 0, 1, 0};
    ClickButton(kGenDefault);
    // Default sets region 2, while opening the screen sets region 1.
    EXPECT_EQ(std::tie(s.year, s.month, s.region, s.weather, s.forceSize),
              std::make_tuple(int16_t{1941}, int16_t{6}, int16_t{2}, int16_t{1}, int16_t{1}));
    EXPECT_EQ(s.missionType, 9);  // Default leaves the mission and the map alone
    EXPECT_EQ(s.mapNumber, 3);
    // The first click has changed the settings, so they are written again before the locked run.
    s = {1944, 3, 3, 7, 4, 9, 3, 0, 1, 0};
    Button(kGenYearLock).state = 1;
    Button(kGenWeatherLock).state = 1;
    Button(kGenForceSizeLock).state = 1;
    ClickButton(kGenDefault);
    // Year, weather and force size are locked and stay at 1944, 7 and 4; the open month and region
    // go to 6 and 2.
    EXPECT_EQ(std::tie(s.year, s.month, s.region, s.weather, s.forceSize),
              std::make_tuple(int16_t{1944}, int16_t{6}, int16_t{2}, int16_t{7}, int16_t{4}));
}

TEST_F(BattleGeneratorScreenTest, AnOutOfRangeDateOnlyShowsTheMessage) {
    BattleGeneratorSettings& s = g_battleSettings;
    s.year = 1939;
    s.month = 10;  // the Russians fight from 11/1939
    EXPECT_FALSE(IsBattleDateValid());
    // Comparing the folder's file names before and after shows that the refused date created no
    // file.
    const std::set<std::string> before = Files();
    ClickButton(kGenGenerate);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Selected date is out of range. Please reselect.");
    EXPECT_EQ(boxes.shown[0].caption, "");
    EXPECT_EQ(boxes.shown[0].buttons, platform::ui::MessageButtons::kOk);
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(g_requestedScreen, SCREEN_BATTLE_GENERATOR);
    // One month later the date is valid, which fixes the boundary between October and November
    // 1939.
    s.month = 11;
    EXPECT_TRUE(IsBattleDateValid());
}

TEST_F(BattleGeneratorScreenTest, GenerateWritesTheNextFreeBattleAndStartsTheEngineOnIt) {
    game.Write("Random0.SCN", "taken\n");
    // The lower case name counts as taken too, so the search for a free name must ignore case and
    // arrive at Random2.
    game.Write("random1.scn", "taken\n");
    g_battleSettings.forceSize = 2;
    g_battleSettings.missionType = 3;
    ClickButton(kGenGenerate);
    // The box's text is read only if the assertion fails, when there is at least one box to read.
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"vn.exe", "Random2.SCN"}));
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
    EXPECT_FALSE(g_music);  // the engine takes over: the music has stopped
    // The battle that already had the name Random0 must be left untouched.
    EXPECT_EQ(game.Read("Random0.SCN"), "taken\n");

    // What the engine gets opens in the game data's readers, map and organization with it.
    CScenario scenario;
    platform::TextReader in;
    ASSERT_TRUE(in.Open("Random2.SCN"));
    ASSERT_TRUE(scenario.ReadScenario(in, false)) << scenario.Load();
    // The scenario names its map and organization files, and all three share the base name
    // Random2.
    EXPECT_EQ(std::string(scenario.GetMapFileName().view()), "Random2.MAP");
    EXPECT_EQ(std::string(scenario.GetOrgFileName().view()), "Random2.ORG");
    EXPECT_EQ(scenario.Header().mission, 3);
    EXPECT_GT(scenario.GetOrgTree().nodes.Count(), 0u);
    EXPECT_NE(game.Read("campaign.log").find("campaign generation log"), std::string::npos);
}

// Covers a failure at each of two stages. Both must end the same way: one message box, no wait
// dialog, the music still playing and no switch of screen.
TEST_F(BattleGeneratorScreenTest, AFailedWriteStartsNoEngineAndStaysOnTheScreen) {
    // Where no file can be made, the player is told once: by the generation
    // (the map) or by the screen (the scenario).
    const struct {
        const char* blocked;
        const char* caption;
    } cases[] = {{"Random0.SCN", "File Write Error"}, {"Random0.MAP", "Error"}};
    for (const auto& c : cases) {
        // Both names are cleared so that the directory left by the first case does not block the
        // second, and the next battle is Random0 again.
        std::filesystem::remove_all(game / "Random0.SCN");
        std::filesystem::remove_all(game / "Random0.MAP");
        // A directory with the file's name makes creating the file fail. For the scenario case
        // this also needs a directory not to count as a taken battle, or the name would move on to
        // Random1.
        std::filesystem::create_directory(game / c.blocked);
        // Emptied so that the count below covers this case alone.
        boxes.shown.clear();
        ClickButton(kGenGenerate);
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_EQ(g_requestedScreen, SCREEN_BATTLE_GENERATOR);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.blocked;
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_FALSE(g_waitDialog);
        EXPECT_TRUE(g_music);
    }
}

TEST_F(BattleGeneratorScreenTest, TheEngineThatCannotStartLeavesTheScreenOpen) {
    // Makes the next program start fail; the generation before it runs normally.
    launcher.failNext = true;
    ClickButton(kGenGenerate);
    EXPECT_EQ(g_requestedScreen, SCREEN_BATTLE_GENERATOR);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Program Start Error");
    // The battle is written before the start is tried and stays in the folder when the start
    // fails.
    EXPECT_TRUE(std::filesystem::exists(game / "Random0.SCN"));
}

TEST_F(BattleGeneratorScreenTest, TheBattleNameStopsAtNineHundredNinetyNine) {
    // Takes the names from Random0 to Random998, leaving Random999 as the last free one.
    for (int n = 0; n < 999; ++n) game.Write("Random" + std::to_string(n) + ".SCN", "");
    EXPECT_EQ(NextRandomBattleName(), "Random999");
    game.Write("Random999.SCN", "");
    // With all thousand names taken the search gives the last one again instead of going to 1000.
    EXPECT_EQ(NextRandomBattleName(), "Random999");
}

TEST(BattleGeneratorTextsTest, NamesOfTheValues) {
    EXPECT_STREQ(MonthText(1), "January");
    EXPECT_STREQ(MonthText(12), "December");
    EXPECT_STREQ(MonthText(0), "??");
    EXPECT_STREQ(RegionName(2), "Central");
    EXPECT_STREQ(RegionName(3), "South");
    EXPECT_STREQ(RegionName(0), "North");
    EXPECT_STREQ(WeatherName(1), "Clear");
    EXPECT_STREQ(WeatherName(7), "Light Fog");
    EXPECT_STREQ(WeatherName(8), "Fog");
    // Weather 0 and 10 share one name. Both can come from Random, so they need a text even though
    // the arrow never stops on them.
    EXPECT_STREQ(WeatherName(0), "Thick Fog");
    EXPECT_STREQ(WeatherName(10), "Thick Fog");
    EXPECT_STREQ(ForceSizeName(4), "Division");
    // Force size 0 is another value Random can draw, and it has to show a name as well.
    EXPECT_STREQ(ForceSizeName(0), "Corps");
}
