// Screenshots of the menu, the result page with its boards and the main dialogs at the three
// window sizes the game is looked at in. A tool for the eye, not a check: it runs only with
// QV_SCREEN_SHOTS set to a directory, under a display.
#include <cstdlib>
#include <filesystem>

#include "engine/ui/Graphic.h"
#include "game/online/PageAchievement.h"
#include "game/online/ScoreClient.h"
#include "game/run/RunFixture.h"

namespace qv {
namespace {

class ScreenTourTest : public RunFixture {
protected:
    void Shot(const std::string& name) {
        RunFor(0.6);  // dialogs and pages finish opening
        EXPECT_TRUE(host_->SaveScreenshot(shots_ + "/" + size_ + "-" + name + ".png")) << name;
    }
    void TapChild(GameObject* parent, const char* name) {
        GameObject* target = Child(parent, name);
        ASSERT_NE(target, nullptr) << name;
        TapObject(target);
        Frames(1);
    }
    // Square photos in the board rows, as the avatar hosts send them.
    void ShowSquarePhotos() {
        HttpPicture photo;
        photo.width = photo.height = 128;
        photo.rgba.assign(128 * 128 * 4, 255);
        for (size_t i = 0; i < photo.rgba.size(); i += 4) photo.rgba[i + 2] = 40;
        std::vector<UIImage*> images;
        if (GameObject* page = Modules::containAchievement.get())
            page->GetComponentsInChildren(images);
        for (UIImage* image : images)
            if (image->gameObject()->name() == "Avatar")
                image->sprite = ScoreClient::AvatarSprite(photo);
    }
    std::string shots_, size_;
};

TEST_F(ScreenTourTest, MenuResultBoardsAndDialogs) {
    const char* dir = std::getenv("QV_SCREEN_SHOTS");
    if (!dir || !*dir || !std::getenv("DISPLAY")) GTEST_SKIP() << "QV_SCREEN_SHOTS unset";
    shots_ = dir;
    for (auto [w, h] : {std::pair{540, 900}, std::pair{1280, 720}, std::pair{900, 540}}) {
        windowWidth_ = w;
        windowHeight_ = h;
        size_ = std::to_string(w) + "x" + std::to_string(h);
        std::filesystem::remove(dir_ + "/prefs.txt");  // a first launch each time: no rate prompt
        Launch(true, 2.0);
        Modules::gameGuide = "NO";
        Modules::bonusFirst = 1;
        Shot("menu");

        TapChild(Modules::containMainGame, "ButtonSetting");
        Shot("settings");
        Key(qv::Key::Escape);
        RunFor(0.5);
        TapChild(Modules::containMainGame, "ButtonMissions");
        Shot("missions");
        TapChild(Page()->missionsBox.get(), "ButtonClose");
        RunFor(0.5);

        TapChild(Modules::containMainGame, "ButtonHero");
        RunFor(1);
        Shot("heroes");
        Key(qv::Key::Escape);
        RunFor(1);

        TapChild(Modules::containMainGame, "ButtonTopRun");
        RunFor(3);
        Shot("boards-country");
        if (auto* page = world().FindObjectOfType<PageAchievement>()) {
            page->ShowBoard(PageAchievement::Board::World,
                            "Maximilian Alexander von Wolkenstein-Trostburg;Null;987654\n"
                            "Ana;Null;5120\nBen;Null;4480\n");
            page->ButtonTopWorldClick();
        }
        RunFor(0.3);
        ShowSquarePhotos();
        Shot("boards-world");
        if (auto* page = world().FindObjectOfType<PageAchievement>())
            page->ButtonTopFacebookClick();
        Shot("boards-friends");
        TapChild(Modules::containAchievement, "ButtonHome");

        Key(qv::Key::Enter);  // the tap area lies elsewhere in each window shape
        ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 15));
        RunFor(2);
        Shot("run");
        Key(qv::Key::Escape);
        Shot("pause");
        TapChild(Page()->mesPauseGame.get(), "ButtonResume");
        RunFor(4);
        Crash();
        Shot("save-me");
        Tap({static_cast<float>(w) / 2, static_cast<float>(h) * 0.1f});  // outside the card
        RunFor(3);
        Shot("result");
    }
}

}  // namespace
}  // namespace qv
