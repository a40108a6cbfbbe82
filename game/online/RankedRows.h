#pragma once
// The rows of a ranked board (country, world, race): the board's model row
// "Content/Item" becomes the first line and copies of it the others, every
// second line tinted, each with its name, score and rank. Every row gets an
// avatar slot; when loadAvatar is given it is asked to fetch the row's picture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/protocol/ListText.h"

namespace qv {

class GameObject;
class Sprite;
class UIImage;

using AvatarLoad = std::function<void(const std::string& url, int slot, UIImage* image)>;

void FillRankedRows(GameObject* board, const std::vector<protocol::RankedRow>& rows,
                    std::vector<std::shared_ptr<Sprite>>& avatars, const AvatarLoad& loadAvatar);

}  // namespace qv
