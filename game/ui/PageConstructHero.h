/*
 * Keeps the state that ties choice, preview and thumbnail strip together, once for characters and
 * once for boards. LoadListHero and LoadListSkis empty a strip and raise a flag; FixedUpdate then
 * adds entries until the cursor reaches the end of the list. A thumbnail click stores the entry's
 * code, and LoadHeroChoose or LoadSkisChoose looks that code up to refresh the preview, note and
 * price text. The two previews share one object, heroChooseShow, so a board needs a character
 * loaded before it to be seen.
 */
#pragma once
// The character page: every playable character and every hoverboard on two
// tabs, each with a strip of thumbnails, a large preview, a note and one price
// button that buys, chooses or tells that the entry is chosen. Sits on the
// page's "MainCamera".
//
// Opening, tabs, previews, the price buttons and leaving live here; the
// thumbnail strips, built one entry per physics step, in PageConstructHeroList.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class HeroController;
class Text;
class UIImage;

class PageConstructHero : public Component {
    QV_COMPONENT(PageConstructHero)
public:
    Ref<Text> textKey, textCoin, textHighScore;
    Ref<GameObject> panelBuyHero, panelBuySkis;
    Ref<Text> textValueHero, textValueSkis;
    Ref<Text> textNoteHero, textNoteSkis;
    Ref<GameObject> contentHero, contentSkis;
    Ref<GameObject> itemTempHero, itemTempSkis;
    Vector3 pointShowHero, pointShowSkis;
    Vector3 pointShowThumHero, pointShowThumSkis;
    Vector3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1};
    Vector3 scaleShowThumHero{1, 1, 1}, scaleShowThumSkis{1, 1, 1};
    Color colorError = Color::red();
    // Horizontal strip positions, one per list index. An index outside the vector leaves the strip
    // where it is.
    std::vector<float> valueScrollHero, valueScrollSkis;
    // Matched by position with Modules::listHeroUse, so both must keep the same order. A character
    // past the end is previewed without a clip.
    std::vector<AudioClipPtr> audioHero;
    Ref<UIImage> iconHeroSale, iconSkisSale;
    Color colorOriginButBuyHero = Color::white(), colorOriginButBuySkis = Color::white();
    // The preview loaders store here the final button text, which is either a whole-number price
    // or a localized status.
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    // The live preview copy. LoadHeroChoose destroys the old one before making the next;
    // LoadSkisChoose moves this same copy instead of making its own.
    Ref<GameObject> heroChooseShow;
    // Compared as exact strings with idHero and idSkis, so leading zeros count: "1" does not match
    // "001".
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    // Written when the strip builder meets the chosen code, and used for the final scroll.
    // ButtonHeroClick and ButtonSkisClick change the code and leave the index alone.
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    // Next list index to handle, not the number of thumbnails made: null entries advance it too.
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;
    Ref<Text> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    // Thumbnail models are drawn by the thumbnails' own cameras only.
    std::string layerThumbnail = "Thumbnail";

    // The pairs are chained, so a visitor call has to return something that can be called the same
    // way.
    template <class V>
    void Reflect(V& v) {
        v("textKey", textKey)("textCoin", textCoin)("textHighScore", textHighScore)(
            "panelBuyHero", panelBuyHero)("panelBuySkis", panelBuySkis)(
            "textValueHero", textValueHero)("textValueSkis", textValueSkis)(
            "textNoteHero", textNoteHero)("textNoteSkis", textNoteSkis)("contentHero", contentHero)(
            "contentSkis", contentSkis)("itemTempHero", itemTempHero)("itemTempSkis", itemTempSkis);
        v("pointShowHero", pointShowHero)("pointShowSkis", pointShowSkis)(
            "pointShowThumHero", pointShowThumHero)("pointShowThumSkis", pointShowThumSkis)(
            "scaleShowHero", scaleShowHero)("scaleShowSkis", scaleShowSkis)(
            "scaleShowThumHero", scaleShowThumHero)("scaleShowThumSkis", scaleShowThumSkis)(
            "colorError", colorError)("valueScrollHero", valueScrollHero)("valueScrollSkis",
                                                                          valueScrollSkis);
        v("iconHeroSale", iconHeroSale)("iconSkisSale", iconSkisSale)("colorOriginButBuyHero",
                                                                      colorOriginButBuyHero)(
            "colorOriginButBuySkis", colorOriginButBuySkis)("valueOriginButBuyHero",
                                                            valueOriginButBuyHero)(
            "valueOriginButBuySkis", valueOriginButBuySkis)("heroChooseShow", heroChooseShow)(
            "codeHeroChoose", codeHeroChoose)("codeSkisChoose", codeSkisChoose)(
            "indexChooseHero", indexChooseHero)("indexChooseSkis", indexChooseSkis)(
            "mesLoadListHero", mesLoadListHero)("mesLoadListSkis", mesLoadListSkis)(
            "runLoadListHero", runLoadListHero)("runLoadListSkis", runLoadListSkis)(
            "showErrorHero", showErrorHero)("showErrorSkis", showErrorSkis);
        v("textCharactersA", textCharactersA)("textCharactersB", textCharactersB)(
            "textHoverboardA", textHoverboardA)("textHoverboardB", textHoverboardB)(
            "textPlay", textPlay)("layerThumbnail", layerThumbnail);
    }
    static void RegisterMethods(MethodRegistry<PageConstructHero>& r);

    void Update() override;       // the back key
    void FixedUpdate() override;  // one thumbnail a step

    void CallStart();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void ButtonHeroClick(const std::string& code);
    void ButtonSkisClick(const std::string& code);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ShowMessageErrorHero(const std::string& text);
    void ShowMessageErrorSkis(const std::string& text);
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ChangeAllLanguage();
    void PlayAudioHero(const AudioClipPtr& clip);

    // --- thumbnails (PageConstructHeroList.cpp) ---
    void LoadListHero();
    void LoadListSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();

private:
    // One call handles a single list entry or, past the last one, lowers the flag and scrolls the
    // strip.
    void AddThumbHero();
    void AddThumbSkis();
    void LeaveTo(GameObject* container);
};

}  // namespace qv
