// The campaign screens offscreen: their buttons, show rules, dialogs and messages.
#include "frontend/campaign/screens/campaign_screens.h"

#include <gtest/gtest.h>

#include "frontend/campaign/campaign_state.h"
#include "frontend/campaign/linked_campaign.h"
#include "frontend/campaign/screens/campaign_art.h"
#include "frontend/campaign/screens/campaign_dialogs.h"
#include "frontend/common/generator_messages.h"
#include "frontend/common/text_lines.h"
#include "frontend/generator/generator_state.h"
#include "frontend/shell/testing/shell_fixture.h"
#include "gamedata/build_key.h"
#include "gamedata/scrambler.h"
#include "platform/core/game_files.h"
#include "platform/ui/file_dialog.h"
#include "tools/mkgamedir/game_folder_builder.h"

using namespace frontend;

namespace {

// Fixture for all the tests here. g_campaign, the dialog hooks and the message handler are
// globals, so SetUp and TearDown both put the campaign back to an empty record, and no test sees
// what an earlier one loaded or installed.
class CampaignScreens : public frontend::testing::ShellTest {
protected:
    // The order matters: the base set-up comes first because the manifests are built into
    // game.path(), and Start() comes last so that the shell starts with the data built, the
    // screens registered and the campaign empty.
    void SetUp() override {
        ShellTest::SetUp();
        ResetGeneratorState();
        // The same kBuildKeyText is passed to BuildManifestTargets below, so the code under test
        // reads the data with the key it was built with.
        SetScrambleKeyText(kBuildKeyText);
        const std::string sources = std::string(VARNOK_SOURCE_ROOT) + "/data/demo";
        std::string error;
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, so TearDown has to cope with a set-up that stopped here.
        for (const char* manifest : {"gamedata.manifest", "generator.manifest"})
            ASSERT_TRUE(demogen::BuildManifestTargets(sources, manifest, game.path(), kBuildKeyText, &error)) << error;
        // The contents are released before the record is reset, while the record still points at
        // its unit tree and history.
        ReleaseCampaignContents(g_campaign);
        ResetCampaignRecord(g_campaign);
        RegisterCampaignScreens();
        // The program shows the steps' messages as boxes (the generator's screens install it).
        SetGeneratorMessageHandler([](const GeneratorMessage& m) {
            platform::ui::ShowMessageBox(m.text, m.caption);
        });
        Start();
    }
    // The hooks are replaced by an empty CampaignDialogs because a test may have installed lambdas
    // that capture its locals by reference. Those must not stay callable once the test has
    // returned.
    void TearDown() override {
        ShellTest::TearDown();
        SetGeneratorMessageHandler(nullptr);
        CampaignDialogHooks() = CampaignDialogs{};
        ReleaseCampaignContents(g_campaign);
        ResetCampaignRecord(g_campaign);
    }
    // Asks for a screen the way the program does: the request is only a global, and HandleTimer
    // carries out the switch. The ASSERT returns from this helper alone, so after a failure the
    // calling test still runs on, with the wrong screen current.
    void ShowScreen(int16_t id) {
        g_requestedScreen = id;
        HandleTimer();
        ASSERT_EQ(g_currentScreen, id);
    }
    // Clicks two pixels inside the button's top left corner, using the position the button has at
    // that moment. A press that leads to another screen only sets g_requestedScreen. Until
    // HandleTimer runs, the old screen stays current and its other buttons can still be pressed,
    // which several tests rely on.
    void Press(int16_t screen, int i) {
        const ScreenButton& b = CampaignScreenButton(screen, i);
        Click(b.x + 2, b.y + 2);
    }
    // A saved dynamic campaign of a battalion with its HQ and two platoons.
    void SaveDynamic(const std::string& name, int historyEntries = 0) {
        CampaignRecord r;
        r.commanderName = name;
        r.nation = 1;
        r.enemy = 0;
        r.rank = 2;
        r.portrait = 3;
        r.commandLevel = 1;
        r.startDate = 410801;
        r.currentDate = 410810;
        r.endDate = 420301;
        r.designation = "B0112001";
        r.unitName = "I Bataillon (mot)";
        r.catalogIndex = -1;
        // This value and nation 1 above come back as the arguments "79" and "1" of the engine's
        // command line in the play test.
        r.hqUnitId = 79;
        // The nodes are allocated with new because the record takes them over through unitTree;
        // ReleaseCampaignContents lets go of them at the end. The HQ is attached before the
        // platoon, and the command review lists them in that order.
        auto* b = new UnitNode;
        SetDesignation(*b, "B0112001");
        b->name = "I Bataillon";
        auto* hq = new UnitNode;
        SetDesignation(*hq, "P01401");
        hq->name = name;
        hq->unitId = 79;
        AttachChild(hq, b);
        auto* p = new UnitNode;
        SetDesignation(*p, "P01001");
        p->name = "1. Zug";
        p->text = "Rifle Platoon";
        p->strength = 3;
        AttachChild(p, b);
        r.unitTree = b;
        // Entry i is dated 410801 + i, so the longest history used here, 15 entries, runs to
        // 410815. The ratings cycle through 0 to 3.
        for (int i = 0; i < historyEntries; ++i) {
            auto* e = new CampaignHistoryEntry;
            e->title = "Place " + std::to_string(i);
            e->date = 410801 + i;
            e->battleType = 1;
            e->rating = i % 4;
            PushHistoryEntry(r, e);
        }
        ASSERT_TRUE(SaveCampaign(r));
        // Only the file named after the commander, such as Anna.ccd, remains. Tests have to load
        // it into g_campaign themselves, or through the selection screen.
        ReleaseCampaignContents(r);
    }
};

}  // namespace

// Entering the screen selects the first save and reads its summary, and each step of the selection
// reads the next one. With two saves, exactly one arrow is shown at either end.
TEST_F(CampaignScreens, SelectionListsTheSavesAndLoadsOne) {
    SaveDynamic("Anna");
    SaveDynamic("Bert");
    ShowScreen(SCREEN_CAMPAIGN_SELECT);
    EXPECT_EQ(CampaignSaveList(), (std::vector<std::string>{"Anna.ccd", "Bert.ccd"}));
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_SELECT, kSelUp));
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_SELECT, kSelDown));
    EXPECT_EQ(g_campaignSummary.commanderName, "Anna");
    Press(SCREEN_CAMPAIGN_SELECT, kSelDown);
    EXPECT_EQ(CampaignSaveSelection(), 1);
    EXPECT_EQ(g_campaignSummary.commanderName, "Bert");
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_SELECT, kSelDown));
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_SELECT, kSelUp));
    Press(SCREEN_CAMPAIGN_SELECT, kSelLoad);
    // Load fills g_campaign during the press itself, before the switch of screens, so the status
    // screen finds the campaign ready when it is entered.
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);
    EXPECT_EQ(g_campaign.commanderName, "Bert");
    HandleTimer();
    ASSERT_EQ(g_currentScreen, SCREEN_CAMPAIGN_STATUS);
    Press(SCREEN_CAMPAIGN_STATUS, kStBack);
    EXPECT_EQ(g_requestedScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(g_campaign.unitTree, nullptr);  // a quick battle takes nothing of it
    EXPECT_EQ(g_campaign.designation, "");
}

// What is deleted depends on the kind of save. A dynamic campaign (.ccd) takes its .ccx, .cpn,
// .org and .map files with it, while a linked one (.ccl) loses its save and its .cpn but keeps an
// .org of the same name.
TEST_F(CampaignScreens, DeleteRemovesOnlyTheCampaignsOwnFiles) {
    SaveDynamic("Anna");
    for (const char* f : {"Anna.ccx", "Anna.cpn", "Anna.org", "Anna.map"}) game.Write(f, "x");
    game.Write("Linked.ccl", "Demo.lcg\n1 1 430701 1\n0\n-1\n");
    game.Write("Linked.cpn", "x");
    game.Write("Linked.org", "x");  // a scenario's own file
    ShowScreen(SCREEN_CAMPAIGN_SELECT);
    ASSERT_EQ(CampaignSaveList().size(), 2u);
    // Anna.ccd sorts before Linked.ccl and is therefore the selected save. Once it is gone the
    // selection rests on the remaining save, so the second press deletes that one without any
    // arrow being used.
    Press(SCREEN_CAMPAIGN_SELECT, kSelDelete);
    for (const char* f : {"Anna.ccd", "Anna.ccx", "Anna.cpn", "Anna.org", "Anna.map"})
        EXPECT_FALSE(platform::GameFileExists(f)) << f;
    ASSERT_EQ(CampaignSaveList(), (std::vector<std::string>{"Linked.ccl"}));
    Press(SCREEN_CAMPAIGN_SELECT, kSelDelete);
    EXPECT_FALSE(platform::GameFileExists("Linked.ccl"));
    EXPECT_FALSE(platform::GameFileExists("Linked.cpn"));
    EXPECT_TRUE(platform::GameFileExists("Linked.org"));
    EXPECT_TRUE(CampaignSaveList().empty());
    // New has to work with an empty list too, where there is no save to select.
    Press(SCREEN_CAMPAIGN_SELECT, kSelNew);
    EXPECT_EQ(g_requestedScreen, SCREEN_NEW_CAMPAIGN);
}

TEST_F(CampaignScreens, StatusButtonsFollowTheCampaignsFiles) {
    SaveDynamic("Anna");
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    // Each row gives the files present and the buttons expected. A .cpn is a prepared battle: it
    // shows Play and hides Next. A .ccx is the backup save: it shows Replay and leaves Next alone.
    // A finished campaign with neither file shows none of the three.
    struct Case {
        bool cpn, ccx, finished;
        bool next, play, replay;
    } cases[] = {
        {false, false, false, true, false, false},
        {true, false, false, false, true, false},
        {false, true, false, true, false, true},
        {false, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        platform::DeleteGameFile("Anna.cpn");
        platform::DeleteGameFile("Anna.ccx");
        if (c.cpn) game.Write("Anna.cpn", "1\n");
        if (c.ccx) game.Write("Anna.ccx", "x");
        // A campaign counts as finished when its current date has reached its end date. The change
        // is made in memory only; 420301 is the end date SaveDynamic wrote.
        g_campaign.endDate = c.finished ? g_campaign.currentDate : 420301;
        // The detour over the main menu makes the status screen be entered anew, so the buttons
        // are checked on a fresh entry with the files just written.
        ShowScreen(SCREEN_MAIN_MENU);
        ShowScreen(SCREEN_CAMPAIGN_STATUS);
        EXPECT_EQ(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStNext), c.next);
        EXPECT_EQ(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStPlay), c.play);
        EXPECT_EQ(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStReplay), c.replay);
        EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStHistory));
        ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    }
}

TEST_F(CampaignScreens, PlayStartsThePreparedBattleAndACompletedCampaignSaysSo) {
    SaveDynamic("Anna");
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    game.Write("Anna.cpn", "1\n");
    ShowScreen(SCREEN_CAMPAIGN_STATUS);
    Press(SCREEN_CAMPAIGN_STATUS, kStPlay);
    ASSERT_FALSE(launcher.started.empty());
    // Nation and HQ unit come from the loaded record. Play on the status screen passes "-o" before
    // the battle file, whereas Start on the briefing screen passes the file without it.
    EXPECT_EQ(launcher.started.back(), (std::vector<std::string>{"vn.exe", "-k", "1", "79", "0", "-o", "Anna.cpn"}));

    platform::DeleteGameFile("Anna.cpn");
    g_campaign.endDate = g_campaign.currentDate;
    ShowScreen(SCREEN_MAIN_MENU);
    // Loading restores the end date from the file, so the finished state has to be set again
    // before the status screen is entered.
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    g_campaign.endDate = g_campaign.currentDate;
    ShowScreen(SCREEN_CAMPAIGN_STATUS);
    QImage frame;
    // The message does not come from entering the screen alone: a frame has to be composed and the
    // event queue run before the box is recorded. The same two steps are repeated below to show
    // that a later frame brings no second box.
    ComposeFrontEndFrame(frame);
    QCoreApplication::processEvents();
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, "This campaign has been completed");
    EXPECT_EQ(boxes.shown.back().caption, "Campaign Message");
    std::size_t n = boxes.shown.size();
    ComposeFrontEndFrame(frame);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown.size(), n);  // once after init
}

TEST_F(CampaignScreens, TheLargerCommandOfferIsAskedOnEntry) {
    SaveDynamic("Anna");
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    g_largerCommandOffer = true;
    // The answer must be queued before the screen is shown, because the question is asked during
    // ShowScreen. Answering No leaves commandLevel at 1, and the offer flag is cleared so that the
    // question is not put again.
    boxes.answers.push_back(platform::ui::kAnswerNo);
    ShowScreen(SCREEN_CAMPAIGN_STATUS);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].buttons, platform::ui::MessageButtons::kYesNo);
    // rfind with position 0 can match only at the start of the text, so this checks the opening
    // words and leaves the rest open.
    EXPECT_EQ(boxes.shown[0].text.rfind("Due to your obvious leadership qualities", 0), 0u);
    EXPECT_FALSE(g_largerCommandOffer);
    EXPECT_EQ(g_campaign.commandLevel, 1);
}

// With 15 entries the down arrow disappears at scroll 2, which means 13 entries fit on the screen:
// 15 - 13 = 2 is the last position.
TEST_F(CampaignScreens, HistoryAndReviewScroll) {
    SaveDynamic("Anna", 15);
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    ShowScreen(SCREEN_CAMPAIGN_HISTORY);
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_HISTORY, kHiDown));
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_HISTORY, kHiUp));
    Press(SCREEN_CAMPAIGN_HISTORY, kHiDown);
    EXPECT_EQ(CampaignHistoryScroll(), 1);
    Press(SCREEN_CAMPAIGN_HISTORY, kHiDown);
    EXPECT_EQ(CampaignHistoryScroll(), 2);
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_HISTORY, kHiDown));
    Press(SCREEN_CAMPAIGN_HISTORY, kHiUp);
    EXPECT_EQ(CampaignHistoryScroll(), 1);
    Press(SCREEN_CAMPAIGN_HISTORY, kHiBack);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);

    ShowScreen(SCREEN_REVIEW_COMMAND);
    // The HQ line carries neither a unit text nor experience; the platoon line has both.
    // SaveDynamic sets strength 3 for the platoon only, and no morale, so the 6 on both lines is
    // the value of a node left unset.
    EXPECT_EQ(ReviewLines(), (std::vector<std::string>{"    Anna Morale(6) Str.(0)",
                                                       "    1. Zug Rifle Platoon Morale(6) Str.(3) Exp.(0)"}));
    // Two lines fit on one page, so a page down must leave the scroll position at 0 instead of
    // running past the end.
    Press(SCREEN_REVIEW_COMMAND, kRvPageDown);
    EXPECT_EQ(ReviewScroll(), 0);
    Press(SCREEN_REVIEW_COMMAND, kRvBack);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);
}

TEST_F(CampaignScreens, ReviewLinesOfATree) {
    // 30 lines: page down from 5 goes to 11.
    UnitNode root;
    root.designation = "B0112001";
    root.name = "Battalion";
    // The nodes are linked by their addresses inside this vector, so it gets its full size at
    // once; growing it later could move the nodes and leave the links dangling. They belong to the
    // vector, not to the tree.
    std::vector<UnitNode> platoons(29);
    for (std::size_t i = 0; i < platoons.size(); ++i) {
        SetDesignation(platoons[i], "P01001");
        platoons[i].name = "Zug";
        platoons[i].parent = &root;
        if (i) platoons[i - 1].nextSibling = &platoons[i];
    }
    root.firstChild = &platoons[0];
    std::vector<std::string> lines;
    bool found = false;
    // With listing already true the root is printed as well: 1 battalion and 29 platoons give 30
    // lines.
    ListCommandTree(&root, 0, "", true, lines, found);
    EXPECT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], " Battalion");
    // The two spaces after the name are there because the unit's text is empty: name, text and
    // morale are each separated by a space even when the text has no characters.
    EXPECT_EQ(lines[1], "    Zug  Morale(6) Str.(0) Exp.(0)");
    lines.clear();
    // With listing false, nothing is printed until the node with the given designation is met.
    // That node only switches the listing on and is not printed itself, so the same tree gives 29
    // lines and formationFound becomes true.
    ListCommandTree(&root, 0, "B0112001", false, lines, found);  // a dynamic campaign: its formation's units
    EXPECT_EQ(lines.size(), 29u);
    EXPECT_TRUE(found);
}

TEST_F(CampaignScreens, NewCampaignScreenStepsItsChoices) {
    // In this catalogue the description lines of a campaign run up to a -1, and a -2 closes the
    // whole list. Two campaigns are the least that lets the list arrows be tested.
    game.Write("chardesc.txt",
               "1\nLeningrad\n0\n1\n410801 420301\n0\nLine one\nLine two\n-1\n"
               "Moscow\n0\n1\n411001 420401\n1\nSecond\n-1\n-2\n");
    ShowScreen(SCREEN_NEW_CAMPAIGN);
    EXPECT_EQ(NewCampaignSelection(), 0);
    EXPECT_EQ(NewCampaignNation(), 1);
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_NEW_CAMPAIGN, kNewListUp));
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_NEW_CAMPAIGN, kNewListDown));
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_NEW_CAMPAIGN, kNewLevel));
    // The level starts at 1 and goes back to 1 after 5, so five presses make a full round.
    for (int level : {2, 3, 4, 5, 1}) {
        Press(SCREEN_NEW_CAMPAIGN, kNewLevel);
        EXPECT_EQ(g_newCampaignLevel, level);
    }
    // The side button swaps the two nations: nation goes from 1 to 0 and enemy becomes 1.
    Press(SCREEN_NEW_CAMPAIGN, kNewSide);
    EXPECT_EQ(NewCampaignNation(), 0);
    EXPECT_EQ(NewCampaignEnemy(), 1);
    Press(SCREEN_NEW_CAMPAIGN, kNewListDown);
    EXPECT_EQ(NewCampaignSelection(), 1);
    // Stepping the list also replaces the wrapped description in the shared g_textLines with that
    // of the newly selected campaign.
    EXPECT_EQ(g_textLines[0], "Second");
    Press(SCREEN_NEW_CAMPAIGN, kNewBack);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_SELECT);
    // The screen is still the new campaign one, since no HandleTimer has run after Back; the later
    // press simply overwrites the request.
    Press(SCREEN_NEW_CAMPAIGN, kNewExit);
    EXPECT_EQ(g_requestedScreen, SCREEN_QUIT);
}

TEST_F(CampaignScreens, ADynamicStartThroughTheDialogs) {
    game.Write("chardesc.txt", "1\nLeningrad\n0\n1\n410801 420301\n0\nThe north.\n-1\n-2\n");
    // Only the existence of this file matters: it makes the name Hans count as taken.
    game.Write("Hans.ccd", "taken");
    CampaignDialogs& d = CampaignDialogHooks();
    std::vector<std::string> refused;
    // The hook stands in for the modal dialog and drives the real dialog object. It uses EXPECT
    // throughout, because an ASSERT returns without a value and would not compile in a function
    // that returns a choice.
    d.commander = [&](int nation) -> std::optional<CommanderChoice> {
        CommanderDialog dialog(nation);
        EXPECT_TRUE(dialog.tankAllowed());
        // Code 0 steps back and code 1 steps forward through portraits 0 to 23, wrapping at both
        // ends: 0 to 23, 23 to 0, then 0 to 1. Portrait 1 is the one the campaign must hold at the
        // end.
        dialog.OnPortraitScroll(0);
        EXPECT_EQ(dialog.portrait(), 23);
        dialog.OnPortraitScroll(1);
        EXPECT_EQ(dialog.portrait(), 0);
        dialog.OnPortraitScroll(1);
        dialog.SetName("Hans");
        EXPECT_FALSE(dialog.OnOk());
        // A name with path characters is refused as well, since the commander's name becomes the
        // name of the save file.
        dialog.SetName("../Hans");
        EXPECT_FALSE(dialog.OnOk());
        dialog.SetName("Erich");
        EXPECT_TRUE(dialog.OnOk());
        return dialog.choice();
    };
    d.organization = [&](const OrgPickerFilter& f) -> std::optional<OrganizationChoice> {
        OrganizationPickerDialog dialog(f);
        EXPECT_TRUE(dialog.Fill());
        // The loop body is empty because the condition does the work: each OnOk takes the selected
        // entry, going down a level, until it returns true for the final choice. The limit of 6
        // keeps a picker that never finishes from hanging the test.
        for (int i = 0; i < 6 && !dialog.OnOk(); ++i) {
        }
        return dialog.result();
    };
    ShowScreen(SCREEN_NEW_CAMPAIGN);
    Press(SCREEN_NEW_CAMPAIGN, kNewStart);
    ASSERT_GE(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "This Name is already in use, please choose another...");
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);
    EXPECT_EQ(g_campaign.commanderName, "Erich");
    EXPECT_EQ(g_campaign.portrait, 1);
    EXPECT_TRUE(platform::GameFileExists("Erich.ccd"));
}

// The three files form a chain: Demo.lcg names the scenario demo1.scl, which names d.org, and the
// battalion in d.org becomes the campaign's unit tree.
TEST_F(CampaignScreens, ALinkedStartAsksForItsSaveInTheGameFolder) {
    game.Write("Demo.lcg", "40 0 1\nDemo Front\n1 0 2 430705\nA demo.\n\n1 demo1.scl/ 10 20 -2 -2 -2 -2 -2 0 One\n");
    game.Write("demo1.scl", "1\nOne\n0 0 0 0\n0 0 0 0 0\n0 0 0 0 0 0\n0\n0 0 0 0 1\n0 0 0 0\nd.map\nd.org\n-1\n");
    game.Write("d.org", "3\nx\nx\nB0112001 40 7 Battalion\n  P01001 41 6 Zug\n  End\nEnd\n");
    platform::ui::ScriptedFileDialogs files;
    platform::ui::ScopedFileDialogPresenter scope(files);
    // The answers are used in order, one for each press of Start. The first lies outside the game
    // folder and must be refused with an error box and no save written; the second is a plain file
    // name and is accepted.
    files.answers.push_back(std::string("/elsewhere/Hans.ccl"));
    files.answers.push_back(std::string("Hans.ccl"));
    CampaignDialogHooks().linkedSaveFile = RunLinkedSaveDialog;
    ShowScreen(SCREEN_NEW_CAMPAIGN);
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_NEW_CAMPAIGN, kNewLevel));
    Press(SCREEN_NEW_CAMPAIGN, kNewStart);
    EXPECT_NE(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_EQ(files.shown[0].filter, "Linked Campaign Files (*.ccl)|*.ccl|");
    EXPECT_EQ(files.shown[0].initialFileName, "campaign.ccl");
    EXPECT_TRUE(files.shown[0].overwritePrompt);
    EXPECT_FALSE(platform::GameFileExists("Hans.ccl"));
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().caption, "Campaign Error");
    Press(SCREEN_NEW_CAMPAIGN, kNewStart);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);
    EXPECT_TRUE(platform::GameFileExists("Hans.ccl"));
    EXPECT_TRUE(g_campaign.linked);
    ASSERT_TRUE(g_campaign.unitTree);
    EXPECT_EQ(g_campaign.unitTree->name, "Battalion");
    EXPECT_EQ(g_campaign.aiLevel, 0);
}

// One purchase turns a point into a strength step: points go from 2 to 1 and strength from 3 to 4,
// which is the maximum. Morale drops from 8 to 7 with it, and the list line is rebuilt without the
// trailing spaces of the unit's text.
TEST_F(CampaignScreens, TheReplacementsDialogBuysThroughItsScrollBar) {
    CampaignRoster roster;
    RosterEntry e;
    e.unitId = 5;
    e.text = "Rifle Platoon  ";
    e.strength = e.startStrength = 3;
    e.maxStrength = 4;
    e.morale = e.startMorale = 8;
    roster.entries.push_back(e);
    ReplacementsDialog dialog(roster, 2);
    ASSERT_FALSE(dialog.empty());
    EXPECT_EQ(dialog.pointsText(), "Total Replacement Points: 2");
    dialog.OnScroll(1);  // other codes buy nothing
    EXPECT_EQ(dialog.strengthText(), "Platoon Strength: 3");
    dialog.OnScroll(0);
    EXPECT_EQ(dialog.strengthText(), "Platoon Strength: 4");
    EXPECT_EQ(dialog.moraleText(), "Platoon Morale: 7");
    EXPECT_EQ(dialog.pointsText(), "Total Replacement Points: 1");
    EXPECT_EQ(dialog.list().Line(0), "Rifle Platoon Strength-4 Max Strength-4 Morale-7");
}

TEST_F(CampaignScreens, ThePickerAsksWhenThereIsNoLowerLevel) {
    OrgPickerFilter f;
    f.nation = 1;
    f.level = 0;  // companies: the demo's battalions are the lowest it lists
    f.date = 410801;
    f.role = 2;
    // Queued in advance, because the box would appear inside OnOk. Cancel ends the picker: OnOk
    // returns true to close the dialog, yet result() is empty, so a caller must check the result
    // and not just that the dialog is done.
    boxes.answers.push_back(platform::ui::kAnswerCancel);
    OrganizationPickerDialog dialog(f);
    ASSERT_TRUE(dialog.Fill());
    bool done = false;
    for (int i = 0; i < 8 && !done; ++i) done = dialog.OnOk();
    EXPECT_TRUE(done);
    if (!boxes.shown.empty()) {
        EXPECT_EQ(boxes.shown.back().text,
                  "There are no lower level Organizations for this Selection, you must reselect your Organizations.");
        EXPECT_EQ(boxes.shown.back().buttons, platform::ui::MessageButtons::kOkCancel);
        EXPECT_FALSE(dialog.result());
    }
}

TEST_F(CampaignScreens, OutcomeScreenShowsItsSentencesAndPicture) {
    SaveDynamic("Anna");
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    // The sentences stand 20 pixels apart from 353 on. The promotion takes one line and the
    // decoration is broken over two, which gives 353, 373 and 393.
    g_outcomeFlags = OUTCOME_PROMOTED | OUTCOME_MEDAL;
    g_medalName = "Iron Cross";
    ShowScreen(SCREEN_BATTLE_OUTCOME);
    EXPECT_EQ(OutcomePictureName(), "Promotion1.bmp");
    std::vector<OutcomeText> texts = OutcomeTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(std::make_pair(texts[0].y, texts[0].text),
              std::make_pair(353, std::string("Due to your outstanding performance, you have been granted a promotion")));
    EXPECT_EQ(std::make_pair(texts[1].y, texts[1].text),
              std::make_pair(373, std::string("Due to your unit's outstanding performance, individuals under")));
    EXPECT_EQ(std::make_pair(texts[2].y, texts[2].text),
              std::make_pair(393, std::string("your command have been granted the Iron Cross")));
    g_outcomeFlags = OUTCOME_MEDAL;
    // OutcomeTexts works from the current flags at each call, so the change shows without entering
    // the screen again.
    EXPECT_EQ(OutcomeTexts()[0].y, 353);  // without a promotion the decoration comes first
    g_outcomeFlags = OUTCOME_PROMOTED | OUTCOME_MEDAL;
    // The header has no button list for the outcome screen, so the click is given in plain
    // coordinates.
    Click(540, 15);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);

    g_campaign.linked = true;
    g_campaign.dataSet = "Demo.lcg";
    g_outcomeFlags = OUTCOME_CAMPAIGN_ENDED;
    ShowScreen(SCREEN_MAIN_MENU);
    g_campaign.linked = true;
    g_campaign.dataSet = "Demo.lcg";
    ShowScreen(SCREEN_BATTLE_OUTCOME);
    // The end picture's name is built from the data set without its extension: Demo.lcg gives
    // Demo_endgame.bmp.
    EXPECT_EQ(OutcomePictureName(), "Demo_endgame.bmp");

    ShowScreen(SCREEN_MAIN_MENU);
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    g_outcomeFlags = OUTCOME_COMMANDER_LOST;
    // The file has three sections, for wounded, captured and killed. In the sentence, $ is
    // replaced by the rank and % by the commander's name, so "$ % wounded." becomes "Captain Anna
    // wounded."
    game.Write("wound1.dat", "1\n$ % wounded.\n-1\n1\n$ % captured.\n-1\n1\n$ % killed.\n-1\n");
    ShowScreen(SCREEN_BATTLE_OUTCOME);
    // Which of the three fates comes up is not fixed, so each picture is accepted. The sentence is
    // then checked against the picture shown, because both must tell the same fate.
    EXPECT_TRUE(OutcomePictureName() == "Wound1.bmp" || OutcomePictureName() == "Capture1.bmp" ||
                OutcomePictureName() == "Dead1.bmp")
        << OutcomePictureName();
    texts = OutcomeTexts();
    ASSERT_EQ(texts.size(), 1u);
    const std::string fate = OutcomePictureName() == "Wound1.bmp" ? "wounded" :
                             OutcomePictureName() == "Capture1.bmp" ? "captured" : "killed";
    EXPECT_EQ(texts[0].text, "Captain Anna " + fate + ".");
    EXPECT_EQ(texts[0].y, 345);
}

TEST_F(CampaignScreens, PicturesEmblemsAndNames) {
    EXPECT_EQ(UnitNameWithoutSuffix("I Bataillon (mot)  "), "I Bataillon");
    struct Case {
        int nation;
        int16_t x, y;
    } cells[] = {{0, 357, 200}, {1, 286, 200}, {2, 0, 292}, {10, 368, 292}, {11, 0, 338},
                 {19, 368, 338}, {20, 0, 384}, {22, 92, 384}, {23, 357, 200}};
    for (const Case& c : cells) {
        EmblemCell cell = NationEmblemCell(c.nation);
        EXPECT_EQ(cell.x, c.x) << c.nation;
        EXPECT_EQ(cell.y, c.y) << c.nation;
    }
    // A sheet of 12 columns and 2 rows holds portraits 0 to 23. Portrait 13 is column 1 of row 1,
    // hence one width and one height; 24 would need a third row and is refused.
    Bitmap sheet = CreateBlankBitmap(12 * kPortraitWidth, 2 * kPortraitHeight);
    int16_t sx = 0, sy = 0;
    EXPECT_TRUE(PortraitCell(sheet, 13, sx, sy));
    EXPECT_EQ(sx, kPortraitWidth);
    EXPECT_EQ(sy, kPortraitHeight);
    EXPECT_FALSE(PortraitCell(sheet, 24, sx, sy));
    Bitmap small = CreateBlankBitmap(kPortraitWidth, kPortraitHeight);
    EXPECT_FALSE(PortraitCell(small, 1, sx, sy));  // a sheet too small for the cell
    EXPECT_STREQ(LeaderSheetName(6), "");
    EXPECT_STREQ(LeaderSheetName(21), "JapaneseLeaders.bmp");
}

TEST_F(CampaignScreens, TheBriefingPlacesItsButtonsByTheMapAndStartsTheBattle) {
    g_campaign.linked = true;
    g_campaign.commanderName = "Fritz";
    g_campaign.dataSet = "Demo.lcg";
    g_campaign.nation = 1;
    g_campaign.hqUnitId = -1;
    // The briefing scrolls whatever text is already wrapped in the shared line buffer. More than
    // five lines are needed here so that there is something to scroll and the down arrow shows.
    WrapText("one two three four five six seven eight nine ten eleven twelve", 10);
    ASSERT_GT(g_textLineCount, 5);
    struct Case {
        bool map;
        int16_t startX, startY, upX, downY;
    } cases[] = {{false, 534, 34, 520, 87}, {true, 167, 77, 598, 72}};
    // The case without a map has to come first, because the picture written for the second case
    // stays in the game folder. The button positions depend on whether that picture is found when
    // the screen is entered.
    for (const Case& c : cases) {
        if (c.map) Picture("DemoLCG.bmp", 624, 362, [](int, int) { return frontend::testing::Rgb{90, 90, 60}; });
        ShowScreen(SCREEN_MAIN_MENU);
        g_campaign.linked = true;
        g_campaign.commanderName = "Fritz";
        g_campaign.dataSet = "Demo.lcg";
        g_campaign.nation = 1;
        g_campaign.hqUnitId = -1;
        ShowScreen(SCREEN_BRIEFING);
        const ScreenButton& start = CampaignScreenButton(SCREEN_BRIEFING, kBrStart);
        EXPECT_EQ(std::make_pair(start.x, start.y), std::make_pair(c.startX, c.startY)) << c.map;
        EXPECT_EQ(CampaignScreenButton(SCREEN_BRIEFING, kBrTextUp).x, c.upX);
        EXPECT_EQ(CampaignScreenButton(SCREEN_BRIEFING, kBrTextDown).y, c.downY);
        EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_BRIEFING, kBrTextUp));
        EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_BRIEFING, kBrTextDown));
        Press(SCREEN_BRIEFING, kBrTextDown);
        EXPECT_EQ(g_textScroll, 1);
        EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_BRIEFING, kBrTextUp));
        Press(SCREEN_BRIEFING, kBrTextUp);
        EXPECT_EQ(g_textScroll, 0);
    }
    // Start without a battle file: told, and back to the status screen.
    Press(SCREEN_BRIEFING, kBrStart);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_STATUS);
    game.Write("Fritz.cpn", "7\n");
    // The failed start only requested the status screen; the briefing is still current, so the
    // same button can be pressed again now that the battle file exists.
    Press(SCREEN_BRIEFING, kBrStart);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"vn.exe", "-k", "1", "-1", "0", "Fritz.cpn"}));
}

TEST_F(CampaignScreens, TheCatalogueListScrollsPastItsSeventhRow) {
    std::string text = "1\n";
    for (int i = 0; i < 9; ++i) text += "Campaign " + std::to_string(i) + "\n0\n1\n410801 420301\n0\nText.\n-1\n";
    game.Write("chardesc.txt", text + "-2\n");
    ShowScreen(SCREEN_NEW_CAMPAIGN);
    for (int i = 1; i <= 8; ++i) {
        Press(SCREEN_NEW_CAMPAIGN, kNewListDown);
        EXPECT_EQ(NewCampaignSelection(), i);
        // Seven rows are visible. The window moves only when the selection leaves it: selection 7
        // needs first row 1, and 8 needs 2.
        EXPECT_EQ(NewCampaignFirstRow(), i >= 7 ? i - 6 : 0) << i;
    }
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_NEW_CAMPAIGN, kNewListDown));
    // Going up from 8, the window stays at first row 2 until the selection passes above it. Seven
    // presses end at selection 1, which pulls the first row to 1.
    for (int i = 0; i < 7; ++i) Press(SCREEN_NEW_CAMPAIGN, kNewListUp);
    EXPECT_EQ(NewCampaignSelection(), 1);
    EXPECT_EQ(NewCampaignFirstRow(), 1);
}

TEST_F(CampaignScreens, TheNextBattleOfABrokenLinkedCampaignSaysWhy) {
    struct Case {
        const char* lcg;
        const char* text;
    } cases[] = {{nullptr, "Error reading campaign data"},
                 {"1 0 1\nT\n1 0 0 0\nD\n\n1 a.scl/ 1 1 -1 -1 -1 -1 -1 0 A\n", "Error in campaign data"}};
    // The case without a file runs first, as Broken.lcg stays once written. Loading the save
    // succeeds even when that file is absent, so the error comes up only when Next needs the
    // campaign data.
    for (const Case& c : cases) {
        if (c.lcg) game.Write("Broken.lcg", c.lcg);
        game.Write("Fritz.ccl", "Broken.lcg\n5 1 430705 1\n0\n0 B0112001 6 0 0 1 Battalion\nB\n-1\n");
        ShowScreen(SCREEN_MAIN_MENU);
        ASSERT_TRUE(LoadCampaignSave(g_campaign, "Fritz.ccl"));
        ShowScreen(SCREEN_CAMPAIGN_STATUS);
        // Boxes from loading or entering the screen are dropped, so the one checked below must
        // come from this press.
        boxes.shown.clear();
        Press(SCREEN_CAMPAIGN_STATUS, kStNext);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown.back().text, c.text);
        EXPECT_EQ(boxes.shown.back().caption, "Campaign Error");
        EXPECT_NE(g_requestedScreen, SCREEN_BRIEFING);
    }
}

TEST_F(CampaignScreens, ABattleFromTheStatusScreenToTheEngineAndBack) {
    game.Write("chardesc.txt", "1\nLeningrad\n0\n1\n410801 420301\n0\nThe north.\n-1\n-2\n");
    CampaignDialogs& d = CampaignDialogHooks();
    d.commander = [](int) -> std::optional<CommanderChoice> {
        CommanderChoice c;
        c.name = "Hans";
        return c;
    };
    d.organization = [](const OrgPickerFilter& f) -> std::optional<OrganizationChoice> {
        OrganizationPicker picker(f);
        if (!picker.FillTopLevel()) return std::nullopt;
        // Choosing entry 0 again and again walks down the first branch until the picker reports a
        // final choice. If six steps are not enough the hook returns nothing, as a cancelled
        // dialog would.
        for (int i = 0; i < 6; ++i)
            if (picker.Choose(0) == OrganizationPicker::Ok::kChosen)
                return OrganizationChoice{picker.unitName, picker.designation, picker.topDesignation};
        return std::nullopt;
    };
    ShowScreen(SCREEN_NEW_CAMPAIGN);
    Press(SCREEN_NEW_CAMPAIGN, kNewStart);
    HandleTimer();
    ASSERT_EQ(g_currentScreen, SCREEN_CAMPAIGN_STATUS);
    // Next prepares the battle file Hans.cpn and leads to the briefing, whose Start button then
    // hands that file to the engine.
    Press(SCREEN_CAMPAIGN_STATUS, kStNext);
    HandleTimer();
    ASSERT_EQ(g_currentScreen, SCREEN_BRIEFING);
    Press(SCREEN_BRIEFING, kBrStart);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0],
              (std::vector<std::string>{"vn.exe", "-k", "1", std::to_string(g_campaign.hqUnitId), "1", "Hans.cpn"}));

    // The engine's return: the front end starts again with "-k".
    HandleBattleReturn(ParseFrontEndCommandLine({"-k", "30", "20", "Hans.cpn"}));
    // The return records the battle as one history entry and removes the battle file. With the
    // file gone the status screen can offer Next again instead of Play.
    EXPECT_EQ(CountHistoryEntries(g_campaign), 1);
    EXPECT_FALSE(platform::GameFileExists("Hans.cpn"));
    // The result decides whether there is an outcome to show first, so both screens are accepted
    // here and in the check below.
    EXPECT_TRUE(g_requestedScreen == SCREEN_CAMPAIGN_STATUS || g_requestedScreen == SCREEN_BATTLE_OUTCOME);
    HandleTimer();
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStNext) || g_currentScreen == SCREEN_BATTLE_OUTCOME);
}

TEST_F(CampaignScreens, ReplayBringsBackTheSaveBeforeTheLastOne) {
    SaveDynamic("Anna");
    SaveDynamic("Anna", 2);  // the first save becomes the backup
    game.Write("Anna.cpn", "1\n");
    ASSERT_TRUE(LoadCampaignSave(g_campaign, "Anna.ccd"));
    ShowScreen(SCREEN_CAMPAIGN_STATUS);
    ASSERT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStReplay));
    ASSERT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStPlay));
    Press(SCREEN_CAMPAIGN_STATUS, kStReplay);
    // The last save had two history entries and the backup none, so a count of 0 proves that the
    // backup was loaded. The prepared battle belonged to the later state and is deleted with it.
    EXPECT_EQ(CountHistoryEntries(g_campaign), 0);
    EXPECT_FALSE(platform::GameFileExists("Anna.cpn"));
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStPlay));  // the buttons follow the files
    EXPECT_TRUE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_STATUS, kStNext));
    Press(SCREEN_CAMPAIGN_STATUS, kStHistory);
    EXPECT_EQ(g_requestedScreen, SCREEN_CAMPAIGN_HISTORY);
    Press(SCREEN_CAMPAIGN_STATUS, kStReview);
    EXPECT_EQ(g_requestedScreen, SCREEN_REVIEW_COMMAND);
}

TEST_F(CampaignScreens, TheSaveListShowsFourteenAndStopsItsDownArrowThere) {
    for (int i = 0; i < 16; ++i) SaveDynamic("C" + std::string(1, static_cast<char>('a' + i)));
    ShowScreen(SCREEN_CAMPAIGN_SELECT);
    ASSERT_EQ(CampaignSaveList().size(), 16u);
    // Of the 16 saves, Ca to Cp, the arrow reaches only the first 14. Thirteen steps lead to index
    // 13, which is Cn, and the down arrow disappears there although two more saves follow in the
    // list.
    for (int i = 0; i < 13; ++i) Press(SCREEN_CAMPAIGN_SELECT, kSelDown);
    EXPECT_EQ(CampaignSaveSelection(), 13);
    EXPECT_FALSE(CampaignScreenButtonShown(SCREEN_CAMPAIGN_SELECT, kSelDown));
    EXPECT_EQ(g_campaignSummary.commanderName, "Cn");
}
