// The character page's thumbnail strips and its two previews.
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/ChangeImageClick.h"
#include "game/effects/RotateZModels.h"
#include "game/hero/HeroController.h"
#include "game/hero/SkisController.h"
#include "game/localization/AllLanguages.h"
#include "game/online/PageSteps.h"
#include "game/ui/PageConstructHero.h"

namespace qv {

namespace {

constexpr Vector3 kThumbHeroAngles{0, 180, 0};
// Also handed to RotateZModels as its origin angle, so the model's first pose and the spin's
// origin agree.
constexpr Vector3 kThumbSkisAngles{50, -215, -10};
constexpr Vector3 kPreviewSkisAngles{20, 180, 0};

// Exact match by linear search; an empty list owns nothing.
bool Owns(const std::vector<std::string>& unlocked, const std::string& code) {
    for (const std::string& c : unlocked)
        if (c == code) return true;
    return false;
}

// Rounds instead of cutting the fraction, so 1499.6 gives "1500". The buffer holds 31 characters,
// and snprintf cuts longer text.
std::string WholeNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

// A sale badge in opaque white, or nothing to see.
void ShowSale(UIImage* image, const std::shared_ptr<Sprite>& sale) {
    if (!image) return;
    image->sprite = sale;
    image->color = sale ? Color::white() : Color{1, 1, 1, 0};
}

void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    for (Transform* child : parent->transform().children()) Destroy(child->gameObject());
}

// Works by code rather than by object: a thumbnail carrying the given code keeps its state, and
// the others that have a ChangeImageClick are closed.
void CloseOthers(GameObject* content, const std::string& code) {
    if (!content) return;
    for (Transform* child : content->transform().children()) {
        GameObject* thumb = child->gameObject();
        // Destroyed children can still be listed under the content, so they are passed over before
        // their components are touched.
        if (thumb->isDestroyed()) continue;
        if (auto* look = thumb->GetComponent<ChangeImageClick>(); look && look->codeObject != code)
            look->CloseImageFront();
    }
}

// Moves the strip sideways and keeps its height. With two positions, index 1 is the last that
// scrolls; index 2 changes nothing.
void ScrollTo(GameObject* content, const std::vector<float>& positions, int index) {
    if (!content || index < 0 || index >= static_cast<int>(positions.size())) return;
    if (auto* rect = content->GetComponent<RectTransform>())
        rect->anchoredPosition = {positions[index], rect->anchoredPosition.y};
}

// The thumbnail copy: its code, its sale badge (child 0) and the model as child 1.
GameObject* MakeThumb(GameObject* templ, GameObject* content, const std::string& code,
                      const std::shared_ptr<Sprite>& sale) {
    // A null result makes the caller give up on this entry; its cursor has already moved on.
    if (!templ || !content) return nullptr;
    GameObject* thumb = Instantiate(templ, &content->transform());
    if (!thumb) return nullptr;
    // The copy is switched on whatever state the template was left in.
    thumb->SetActive(true);
    if (auto* look = thumb->GetComponent<ChangeImageClick>()) look->codeObject = code;
    if (Transform* badge = thumb->transform().GetChild(0))
        ShowSale(badge->gameObject()->GetComponent<UIImage>(), sale);
    return thumb;
}

void Adopt(GameObject* thumb, GameObject* model, const std::string& layer) {
    model->transform().SetParent(&thumb->transform(), false);
    // Index 1 puts the model right after the sale badge, which has to stay child 0 because
    // MakeThumb finds it by that position.
    model->transform().SetSiblingIndex(1);
    Modules::SetLayer(model, layer, true);
}

}  // namespace

// The flags are independent, so while both strips are building a step adds up to one entry to
// each.
void PageConstructHero::FixedUpdate() {
    if (mesLoadListHero) AddThumbHero();
    if (mesLoadListSkis) AddThumbSkis();
}

// Calling this during a build starts over: thumbnails made so far are destroyed and the cursor
// returns to 0.
void PageConstructHero::LoadListHero() {
    DestroyChildren(contentHero.get());
    mesLoadListHero = true;
    runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
    DestroyChildren(contentSkis.get());
    mesLoadListSkis = true;
    runLoadListSkis = 0;
}

// With three entries, three calls handle indexes 0, 1 and 2; the fourth finds 3 >= 3, lowers the
// flag and scrolls. Scrolling comes last because indexChooseHero is only settled once the chosen
// entry has been met.
void PageConstructHero::AddThumbHero() {
    const auto& list = Modules::listHeroUse;
    if (runLoadListHero >= static_cast<int>(list.size())) {
        mesLoadListHero = false;
        ScrollTo(contentHero.get(), valueScrollHero, indexChooseHero);
        return;
    }
    // The cursor advances before the early returns below, so a null entry or a failed copy is
    // skipped and not retried on each step.
    const int index = runLoadListHero++;
    const HeroController* entry = list[index].get();
    if (!entry) return;
    GameObject* thumb =
        MakeThumb(itemTempHero.get(), contentHero.get(), entry->idHero, entry->iconSale);
    if (!thumb) return;
    GameObject* model = Instantiate(entry->gameObject(), pointShowThumHero, Quaternion::identity());
    if (!model) return;
    model->transform().SetLocalScale(scaleShowThumHero);
    model->transform().SetEulerAngles(kThumbHeroAngles);
    if (auto* shown = model->GetComponent<HeroController>()) {
        shown->SetupShowMenu(2);
        shown->CallAniMenu(shown->aniIdleMenu, 1, true);
    }
    Adopt(thumb, model, layerThumbnail);
    if (auto* look = thumb->GetComponent<ChangeImageClick>()) {
        // The code is read at this step, not when the build began, so a click made halfway through
        // is honoured by the thumbnails still to come.
        if (entry->idHero == codeHeroChoose) {
            look->OpenImageFront();
            indexChooseHero = index;
        } else {
            look->CloseImageFront();
        }
    }
}

// Follows AddThumbHero step for step with its own list, flag and cursor, but gives the model a
// RotateZModels instead of a menu animation.
void PageConstructHero::AddThumbSkis() {
    const auto& list = Modules::listSkisUse;
    if (runLoadListSkis >= static_cast<int>(list.size())) {
        mesLoadListSkis = false;
        ScrollTo(contentSkis.get(), valueScrollSkis, indexChooseSkis);
        return;
    }
    const int index = runLoadListSkis++;
    const SkisController* entry = list[index].get();
    if (!entry) return;
    GameObject* thumb =
        MakeThumb(itemTempSkis.get(), contentSkis.get(), entry->idSkis, entry->iconSale);
    if (!thumb) return;
    GameObject* model = Instantiate(entry->gameObject(), pointShowThumSkis, Quaternion::identity());
    if (!model) return;
    model->transform().SetLocalScale(scaleShowThumSkis);
    model->transform().SetEulerAngles(kThumbSkisAngles);
    model->AddComponent<RotateZModels>()->originAngle = kThumbSkisAngles;
    Adopt(thumb, model, layerThumbnail);
    if (auto* look = thumb->GetComponent<ChangeImageClick>()) {
        if (entry->idSkis == codeSkisChoose) {
            look->OpenImageFront();
            indexChooseSkis = index;
        } else {
            look->CloseImageFront();
        }
    }
}

// The code is stored first because LoadHeroChoose reads it from the field. This changes what is
// previewed; Modules::codeHeroUse, the character in use, is not written here.
void PageConstructHero::ButtonHeroClick(const std::string& code) {
    page::ButtonSound();
    codeHeroChoose = code;
    LoadHeroChoose();
    CloseOthers(contentHero.get(), code);
}

void PageConstructHero::ButtonSkisClick(const std::string& code) {
    page::ButtonSound();
    codeSkisChoose = code;
    LoadSkisChoose();
    CloseOthers(contentSkis.get(), code);
}

// ------------------------------------------------------------ previews

void PageConstructHero::LoadHeroChoose() {
    // The old copy goes before the lookup, so an unknown code leaves no preview, while the note
    // and price keep their earlier text.
    if (GameObject* old = heroChooseShow.get()) Destroy(old);
    heroChooseShow = nullptr;
    const auto& list = Modules::listHeroUse;
    int i = 0;
    // Null entries are stepped over, and i equal to the list size means no match. The index is
    // kept because the voice clip is picked by it.
    while (i < static_cast<int>(list.size()) && !(list[i] && list[i]->idHero == codeHeroChoose))
        ++i;
    if (i >= static_cast<int>(list.size())) return;
    const HeroController* entry = list[i].get();

    GameObject* copy = Instantiate(entry->gameObject(), pointShowHero, Quaternion::identity());
    if (!copy) return;
    Modules::SetLayer(copy, "Kesh-Hero", true);
    if (GameObject* page = Modules::containHeroConstruct.get())
        copy->transform().SetParent(&page->transform(), true);
    // Scale and angles are set after the parent, so these values stand whatever the reparenting
    // did to them.
    copy->transform().SetLocalScale(scaleShowHero);
    copy->transform().SetEulerAngles({0, 180, 0});
    heroChooseShow = copy;
    if (auto* shown = copy->GetComponent<HeroController>()) {
        shown->SetupShowMenu(2);
        shown->CallAniMenu(shown->aniIdleMenu, 1, true);
    }
    ShowSale(iconHeroSale.get(), entry->iconSale);

    const int lang = Modules::indexLanguage;
    if (Text* note = textNoteHero.get())
        note->text = AllLanguages::heroInfoHero[entry->noteHero][lang];
    if (Text* value = textValueHero.get()) {
        // The price is the fallback, replaced by a status if one applies. The character in use
        // shows heroSelected even though it may also be unlocked; one that is neither in use nor
        // unlocked and costs 10000 shows "10000".
        value->text = WholeNumber(entry->costHero);
        if (codeHeroChoose == Modules::codeHeroUse)
            value->text = AllLanguages::heroSelected[lang];
        else if (Owns(Modules::listHeroUnlock, codeHeroChoose))
            value->text = AllLanguages::heroUnlocked[lang];
        valueOriginButBuyHero = value->text;
    }
    if (i < static_cast<int>(audioHero.size())) PlayAudioHero(audioHero[i]);
}

// The lookup comes before any change, so an unknown code leaves the present preview and texts
// untouched.
void PageConstructHero::LoadSkisChoose() {
    const auto& list = Modules::listSkisUse;
    int j = 0;
    while (j < static_cast<int>(list.size()) && !(list[j] && list[j]->idSkis == codeSkisChoose))
        ++j;
    if (j >= static_cast<int>(list.size())) return;
    const SkisController* board = list[j].get();

    // The board goes under the feet of the character last previewed.
    if (GameObject* rider = heroChooseShow.get()) {
        Transform& t = rider->transform();
        if (GameObject* page = Modules::containHeroConstruct.get())
            t.SetParent(&page->transform(), true);
        t.SetPosition(pointShowSkis);
        t.SetLocalScale(scaleShowSkis);
        t.SetEulerAngles(kPreviewSkisAngles);
        if (auto* hero = rider->GetComponent<HeroController>()) {
            hero->mySkis = board->gameObject();
            hero->SetupShowMenu(2);
            hero->CallAniMenu(hero->aniRunSkis, 1, true);
            // Removal and attachment use the same "Skis" name, so removal has to come first;
            // otherwise boards could pile up or the new one be taken off.
            Modules::RemoveModelUseItem(&t, "Skis");
            Modules::SetModelUseItem(&t, hero->codeBody, board->gameObject(), "Skis", true);
            // Applied again here because the new board was not yet attached when LoadHeroChoose
            // set the layer.
            Modules::SetLayer(rider, "Kesh-Hero", true);
            for (const Ref<GameObject>& part : hero->listObjectHide)
                if (GameObject* hidden = part.get()) hidden->SetActive(false);
        }
    }
    ShowSale(iconSkisSale.get(), board->iconSale);

    const int lang = Modules::indexLanguage;
    if (Text* note = textNoteSkis.get())
        note->text = AllLanguages::heroInfoHoverboard[board->noteSkis][lang];
    if (Text* value = textValueSkis.get()) {
        // Same precedence as for characters: in use, then unlocked, then the price.
        value->text = WholeNumber(board->costSkis);
        if (codeSkisChoose == Modules::codeSkisUse)
            value->text = AllLanguages::heroSelected[lang];
        else if (Owns(Modules::listSkisUnlock, codeSkisChoose))
            value->text = AllLanguages::heroUnlocked[lang];
        valueOriginButBuySkis = value->text;
    }
}

}  // namespace qv
