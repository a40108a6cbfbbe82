/*
 * Turns parsed list rows into visible lines by reusing one model row and cloning it for the rest.
 * Each line built also appends an empty avatar entry, whose index goes to the callback along with
 * the picture address and the image to fill. Copies and entries are added to what is already
 * there.
 */
#include "game/online/RankedRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/online/ScoreClient.h"
#include "game/state/Modules.h"

namespace qv {

namespace {

Text* ChildText(Transform* row, const char* name) {
    Transform* t = row ? row->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace

void FillRankedRows(GameObject* board, const std::vector<protocol::RankedRow>& rows,
                    std::vector<std::shared_ptr<Sprite>>& avatars, const AvatarLoad& loadAvatar) {
    Transform* content = board ? board->transform().Find("Content") : nullptr;
    Transform* item = content ? content->Find("Item") : nullptr;
    // A board without the model row, or an empty list, leaves everything as it was.
    if (!item || rows.empty()) return;
    // With a blank first line the model row would show its placeholder.
    item->gameObject()->SetActive(rows.front().rank == 1);
    for (const protocol::RankedRow& row : rows) {
        // Skipped blank lines keep their rank, so tint follows rank and not list position: ranks 1
        // and 3 give 0 and 2, both untinted.
        const int i = row.rank - 1;
        GameObject* rowObj = i == 0 ? item->gameObject() : Instantiate(item->gameObject(), content);
        if (!rowObj) continue;
        // Copies of a model row that was just hidden need this to show.
        rowObj->SetActive(true);
        Transform* rt = &rowObj->transform();
        if (i % 2 == 1)
            if (auto* background = rowObj->GetComponent<UIImage>())
                background->color = Modules::colorListLine;
        if (Text* name = ChildText(rt, "Name")) name->text = ScoreClient::Field(row, 0);
        if (Text* score = ChildText(rt, "Score")) score->text = ScoreClient::Field(row, 2);
        if (Text* index = ChildText(rt, "Index")) index->text = std::to_string(row.rank);
        // The index is taken before the append, so a list holding 5 entries gives slot 5. An index
        // stays valid when the vector grows, which a pointer to the entry would not.
        const int slot = static_cast<int>(avatars.size());
        avatars.emplace_back();
        Transform* avatar = rt->Find("Avatar");
        UIImage* image = avatar ? avatar->gameObject()->GetComponent<UIImage>() : nullptr;
        if (loadAvatar && image) loadAvatar(ScoreClient::Field(row, 1), slot, image);
    }
}

}  // namespace qv
