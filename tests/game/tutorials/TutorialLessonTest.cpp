// The lessons' own rules, on bare components: which trick reports pass a challenge, the order
// of a trick tutorial's cards and the rail and log swapped between its sections, the restart,
// the storage keys, and the pumping lesson's pictures and release cards.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"
#include "game/progression/GameManager.h"
#include "game/tutorials/trickTutorialController.h"
#include "game/tutorials/tutorialOneController.h"

namespace dirtline {
namespace {

// A runtime with a game manager, which the lessons use to hold or release play. The clock is
// shared by all runtimes, so each test sets it back before it starts.
struct LessonTest : ::testing::Test {
    engine::Runtime rt;
    GameManager* gm = nullptr;
    void SetUp() override {
        engine::Time::Reset();
        gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override { rt.Shutdown(); }
    // Makes a trick lesson with seven named cards, table (15) as its first target and barspin (24)
    // as its second. Everything is set before the first frame runs, as the lesson needs it when it
    // starts. With switching on, that frame also puts the rail in place.
    trickTutorialController* TrickLesson(bool switching) {
        auto* lesson = rt.CreateObject("Level")->AddComponent<trickTutorialController>();
        for (int i = 1; i <= 7; ++i) {
            std::string name = "tut_3_" + std::to_string(i);
            std::string* fields[] = {&lesson->sprite1name, &lesson->sprite2name, &lesson->sprite3name, &lesson->sprite4name,
                                     &lesson->sprite5name, &lesson->sprite6name, &lesson->sprite7name};
            *fields[i - 1] = name;
        }
        lesson->trick1id = 15;
        lesson->trick2id = 24;
        lesson->shouldSwitchLevelObjects = switching;
        // The factories make empty objects that carry only the resource's name, which is enough
        // for the scene lookups in the restart test.
        lesson->resources[trickTutorialController::railResource] = [](engine::Runtime& r) {
            return r.CreateObject(trickTutorialController::railResource);
        };
        lesson->resources[trickTutorialController::logResource] = [](engine::Runtime& r) {
            return r.CreateObject(trickTutorialController::logResource);
        };
        rt.RunFrames(1);
        return lesson;
    }
};

// A report of the target passes the challenge, but for some targets a following report of the next
// looped form takes the pass back, because a held trick is reported again at each repeat. With
// target 24, the reports 24 and 25 are one double barspin and fail, while 24 and 15 are two
// separate tricks and pass.
TEST_F(LessonTest, OnlyExactlyTheTargetTrickCompletesAChallenge) {
    struct Case {
        int target;
        std::vector<int> reports;
        bool completed;
    };
    const Case cases[] = {
        {24, {24}, true},           // one barspin
        {24, {24, 25}, false},      // the bars went round twice: a double, not the target
        {24, {25}, false},          // a double alone never was the target
        {24, {24, 15}, true},       // an unrelated trick after it changes nothing
        {24, {24, 29}, true},
        {25, {25, 26}, false},      // a triple after a double target
        {34, {34, 35}, false},      // a double decade after a decade target
        {29, {29, 30}, true},       // tailwhips have no such rule
        {1, {2, 1}, true},          // the target after another trick
        {15, {16}, false},
    };
    for (const Case& c : cases) {
        // A new lesson for each case, since a completed challenge would carry over. It sits on no
        // object: judging reports needs neither scene nor frames.
        trickTutorialController lesson;
        lesson.targetTrickID = c.target;
        for (int id : c.reports) lesson.ReportTrick(id);
        EXPECT_EQ(lesson.challengeCompleted, c.completed) << "target " << c.target << ", " << c.reports.size() << " reports";
    }
}

TEST_F(LessonTest, CardsComeInOrderAndTheChallengeCardSetsTheTarget) {
    auto* lesson = TrickLesson(false);
    ASSERT_EQ(lesson->nextTutorialImage, 1);
    // Each section goes through three cards: introduction, challenge and success, numbered 1 to 3
    // and then 4 to 6. Two calls show the first two, and EndOfJump shows the third if the target
    // was reported.
    lesson->DisplayTutorialChallenge();
    EXPECT_EQ(lesson->shownSprite, "tut_3_1");
    EXPECT_TRUE(gm->tutorialDisplayInProgress) << "the introduction keeps the game paused for the challenge card";
    EXPECT_FALSE(lesson->challengeSet);
    lesson->DisplayTutorialChallenge();
    EXPECT_EQ(lesson->shownSprite, "tut_3_2");
    EXPECT_TRUE(lesson->challengeSet);
    EXPECT_EQ(lesson->targetTrickID, 15);
    EXPECT_FALSE(gm->tutorialDisplayInProgress) << "dismissing the challenge starts play";
    EXPECT_EQ(lesson->nextTutorialImage, 3);

    // A failed jump leaves the card alone; a success shows the success card and moves on.
    lesson->EndOfJump();
    EXPECT_EQ(lesson->shownSprite, "tut_3_2");
    lesson->ReportTrick(15);
    lesson->EndOfJump();
    EXPECT_EQ(lesson->shownSprite, "tut_3_3");
    EXPECT_TRUE(lesson->checkpointReached);
    // Cleared after the first section, or the second challenge would count as passed before its
    // trick was done.
    EXPECT_FALSE(lesson->challengeCompleted);
    EXPECT_EQ(lesson->nextTutorialImage, 4);

    lesson->DisplayTutorialChallenge();
    // The second of these two calls passes the introduction, card 4, and shows the challenge, card
    // 5, which sets the new target.
    lesson->DisplayTutorialChallenge();
    EXPECT_EQ(lesson->shownSprite, "tut_3_5");
    EXPECT_EQ(lesson->targetTrickID, 24);
    lesson->ReportTrick(24);
    lesson->EndOfJump();
    EXPECT_EQ(lesson->shownSprite, "tut_3_6");
    EXPECT_TRUE(lesson->challengeCompleted) << "kept, so the finish can end the tutorial";
    EXPECT_FALSE(lesson->challengeSet);
}

// The checkpoint, set by the first success, decides what a restart does. With it the lesson goes
// back to card 4 and keeps the log; without it the lesson goes back to card 1, removes the log and
// builds a new rail.
TEST_F(LessonTest, ARestartKeepsTheCheckpointAndPutsTheRailBackOnlyBeforeIt) {
    auto* lesson = TrickLesson(true);
    ASSERT_TRUE(lesson->railInGame) << "a switching track starts with its rail";
    lesson->DisplayTutorialChallenge();
    lesson->DisplayTutorialChallenge();
    lesson->ReportTrick(15);
    lesson->EndOfJump();
    lesson->DisplayTutorialChallenge();
    lesson->DisplayTutorialChallenge();  // the second challenge swaps the rail for the log
    EXPECT_FALSE(lesson->railInGame);
    ASSERT_TRUE(lesson->mannypadInGame);
    EXPECT_EQ(lesson->mannypadInGame->name, trickTutorialController::logResource);
    // The lesson lets go of the rail at once, but the object leaves the scene only when a frame
    // runs, so the lookup has to wait for it.
    rt.RunFrames(1);
    EXPECT_FALSE(rt.Find(trickTutorialController::railResource)) << "the rail is gone from the scene";

    // Set by hand to show that a restart clears it even when the checkpoint is kept.
    lesson->challengeCompleted = true;
    lesson->Reset();  // a failed attempt in the second section
    EXPECT_EQ(lesson->nextTutorialImage, 4);
    EXPECT_FALSE(lesson->challengeCompleted);
    EXPECT_TRUE(lesson->mannypadInGame) << "the second section keeps its log";
    EXPECT_FALSE(lesson->railInGame);

    lesson->DisplayEndOfTutorial();  // the closing card clears the checkpoint
    lesson->Reset();
    EXPECT_EQ(lesson->nextTutorialImage, 1);
    EXPECT_FALSE(lesson->mannypadInGame);
    EXPECT_TRUE(lesson->railInGame) << "back to the first section: the rail again";
    rt.RunFrames(1);
    EXPECT_TRUE(rt.Find(trickTutorialController::railResource));
    EXPECT_FALSE(rt.Find(trickTutorialController::logResource));
}

// The scene's number goes into the key, so tutorial_5 gives "Tutorial 5". Numbers 1 and 6 lie just
// outside the trick tutorials and, like an ordinary track, get no key from here.
TEST_F(LessonTest, EachTrickTutorialWritesItsOwnKey) {
    EXPECT_EQ(trickTutorialController::KeyForScene("tutorial_2"), "Tutorial 2");
    EXPECT_EQ(trickTutorialController::KeyForScene("tutorial_5"), "Tutorial 5");
    EXPECT_EQ(trickTutorialController::KeyForScene("tutorial_1"), "") << "the pumping tutorial writes its key itself";
    EXPECT_EQ(trickTutorialController::KeyForScene("tutorial_6"), "");
    EXPECT_EQ(trickTutorialController::KeyForScene("1_starter"), "");
}

TEST_F(LessonTest, PumpingPicturesAndTheReleaseCardsInTurn) {
    // The reminders' pictures are numbered out of the messages' order.
    const std::pair<TutorialMessage, const char*> pictures[] = {
        {TutorialMessage::pump, "tut_1_1"},          {TutorialMessage::releasePump, "tut_1_2"},
        {TutorialMessage::tiltInAir, "tut_1_3"},     {TutorialMessage::pumpToDive, "tut_1_4"},
        {TutorialMessage::completeTutorialOne, "tut_1_5"}, {TutorialMessage::releaseReminder, "tut_1_7"},
        {TutorialMessage::diveReminder, "tut_1_8"},  {TutorialMessage::pumpReminder, "tut_1_6"},
    };
    for (auto [message, sprite] : pictures) {
        EXPECT_STREQ(tutorialOneController::SpriteFor(static_cast<int32_t>(message)), sprite);
        EXPECT_FALSE(TutorialPictureWords(sprite).empty()) << sprite;
    }
    // A number without a picture gives null and not some default card, so callers have to check
    // for it.
    EXPECT_EQ(tutorialOneController::SpriteFor(8), nullptr);

    auto* lesson = rt.CreateObject("Level")->AddComponent<tutorialOneController>();
    rt.RunFrames(1);
    EXPECT_EQ(lesson->shownSprite, "tut_1_1") << "the opening card on the first frame";
    EXPECT_TRUE(lesson->shouldBePumping);
    lesson->ChangeTutorialText(42);
    EXPECT_EQ(lesson->shownSprite, "tut_1_1") << "an unknown picture changes nothing";

    // The three release cards come one per call. The first two hold the game because another
    // follows, and the last lets play go on.
    const char* release[] = {"tut_1_2", "tut_1_3", "tut_1_4"};
    const bool inProgress[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        lesson->DisplayReleaseMessages();
        EXPECT_EQ(lesson->shownSprite, release[i]);
        EXPECT_EQ(gm->tutorialDisplayInProgress, inProgress[i]) << i;
    }
    EXPECT_TRUE(lesson->allReleaseMessagesShown);

    lesson->Reset();
    // The count goes back to 0 at once, but the flag that all were shown stays up until the next
    // frame brings the opening card. Were it cleared here, the release cards could start before
    // that card.
    EXPECT_EQ(lesson->releaseMessagesShown, 0);
    EXPECT_FALSE(lesson->shouldBePumping);
    EXPECT_TRUE(lesson->allReleaseMessagesShown) << "quiet until the opening card is back";
    rt.RunFrames(1);
    EXPECT_EQ(lesson->shownSprite, "tut_1_1");
    EXPECT_FALSE(lesson->allReleaseMessagesShown) << "the opening card opens the release lesson again";
    EXPECT_TRUE(lesson->shouldBePumping);
}

// The lesson cards are drawn art, each its own picture, and none prints a sprite's name (the old
// placeholder printed "tut_1_1" on screen); their words are the lesson's ("HOLD", "LET GO").
TEST(LessonCards, EachCardIsItsOwnDrawingAndPrintsNoName) {
    // Read from the content folder and not from the loaded atlas, since the texture holds only
    // pixels and the printed words can be checked only in the source.
    const auto text = engine::FileIO::ReadWholeFile(engine::ContentFolder::Path("ui/atlas.json"));
    ASSERT_TRUE(text);
    const auto doc = nlohmann::json::parse(*text);
    int cards = 0;
    for (const auto& sprite : doc.at("sprites")) {
        const std::string name = sprite.value("name", "");
        // The sprites that are not lesson cards are skipped and do not count towards the total
        // below.
        if (name.rfind("tut_", 0) != 0) continue;
        ++cards;
        for (const auto& layer : sprite.at("layers")) {
            if (layer.value("shape", "") != "text") continue;
            std::string words = layer.value("text", "");
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which bytes outside ASCII can be where char is signed.
            for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(words.find("tut_"), std::string::npos) << name << " prints a sprite name: " << words;
        }
    }
    // An exact count, so a card added or removed in the atlas has to be matched here.
    EXPECT_EQ(cards, 37) << "every lesson card has its drawing";

    engine::Runtime rt;
    auto atlas = rt.Service<engine::UISystem>().defaultAtlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->texture(), nullptr);
    // Copies a sprite's rectangle out of the shared texture, row by row with four bytes a pixel,
    // or returns nothing if the atlas lacks the name. The byte index counts whole texture rows and
    // not sprite rows: in a texture 256 wide, the pixel at x 3, y 2 starts at (2 * 256 + 3) * 4 =
    // 2060.
    auto pixelsOf = [&](const char* name) {
        const engine::UIAtlas::Sprite* s = atlas->GetSprite(name);
        std::vector<uint8_t> out;
        if (!s) return out;
        const auto& px = atlas->texture()->pixels();
        const int width = atlas->texture()->width();
        for (int y = s->y; y < s->y + s->height; ++y)
            for (int x = s->x; x < s->x + s->width; ++x)
                for (int c = 0; c < 4; ++c) out.push_back(px[static_cast<size_t>((y * width + x) * 4 + c)]);
        return out;
    };
    const std::vector<uint8_t> first = pixelsOf("tut_1_1");
    ASSERT_FALSE(first.empty());
    // One card from the same lesson and two from others are enough to catch a single picture drawn
    // for all. The vectors differ if the size or any byte does.
    for (const char* other : {"tut_1_2", "tut_3_4", "tut_5_8"}) EXPECT_NE(pixelsOf(other), first) << other;
    rt.Shutdown();
}

}  // namespace
}  // namespace dirtline
