/*
 * Compares a filled board with the server's list of verified runs and, on a tap, fetches and plays
 * the run behind a row. Mark matches on the name and score texts as displayed, so it must run
 * after the rows are filled and before anything else alters those texts. Watch downloads the
 * replay, checks that it can be read, saves it and passes the path to the launcher in Slot.
 */
#include "game/online/VerifiedRows.h"

#include <filesystem>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/state/Modules.h"
#include "server/protocol/Form.h"
#include "server/protocol/Records.h"
#include "server/protocol/Replay.h"

namespace qv {

namespace {

std::string ServerBase() {
    const std::string& post = Modules::linkPost;
    return post.substr(0, post.rfind('/') + 1);
}

Text* ChildText(Transform& row, const char* name) {
    Transform* t = row.Find(name);
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace

// Lines with fewer than two fields are dropped; fields after the second are ignored.
std::vector<std::pair<std::string, std::string>> VerifiedRows::ReadMarks(
    const std::string& answer) {
    std::vector<std::pair<std::string, std::string>> marks;
    for (const auto& row : protocol::ParseList(answer))
        if (row.fields.size() >= 2) marks.emplace_back(row.fields[0], row.fields[1]);
    return marks;
}

Sequence VerifiedRows::Mark(GameObject* boardObject, std::vector<protocol::RankedRow> rows) {
    // The board may be destroyed while the request runs; the Ref makes that visible in the test
    // after the wait. The rows themselves serve only to skip the request for an empty board.
    Ref<GameObject> board = boardObject;
    if (rows.empty() || !HttpSystem::Current()) co_return;
    std::shared_ptr<HttpRequest> request = Http::Get(ServerBase() + "replays/marks");
    co_await WaitForRequest(request);
    if (!request || request->status() != 200 || !board) co_return;
    std::set<std::pair<std::string, std::string>> verified;
    for (auto& mark : ReadMarks(request->text())) verified.insert(std::move(mark));
    Transform* content = board->transform().Find("Content");
    if (!content) co_return;
    for (Transform* row : content->children()) {
        Text* name = ChildText(*row, "Name");
        Text* score = ChildText(*row, "Score");
        // A row that already has the mark is passed over, so running Mark again adds neither a
        // second mark nor a second listener.
        if (!name || !score || name->text.starts_with(kMark)) continue;
        if (!verified.count({name->text, score->text})) continue;
        // Copied before the mark goes on, because the server knows the run by the plain name: a
        // row reading "Player1" is still asked for as "Player1".
        const std::string rowName = name->text, rowScore = score->text;
        name->text = kMark + rowName;
        if (!Slot()) continue;
        Button* button = row->gameObject()->GetComponent<Button>();
        if (!button) button = row->gameObject()->AddComponent<Button>();
        // The sequence is started on the button itself, through a Ref so that the listener does
        // not rely on a bare pointer.
        button->onClick.AddListener([self = Ref<Button>(button), rowName, rowScore] {
            if (Button* b = self.get()) b->StartSequence(Watch(rowName, rowScore));
        });
    }
}

Sequence VerifiedRows::Watch(std::string name, std::string score) {
    protocol::Form query;
    query.Add("name", name).Add("score", score);
    std::shared_ptr<HttpRequest> request =
        Http::Get(ServerBase() + "replays/best?" + query.Encode());
    co_await WaitForRequest(request);
    if (!request || request->status() != 200) co_return;
    protocol::Replay replay;
    std::string error;
    // Parsing serves only as a check: an unreadable answer ends here, and the bytes written below
    // are the answer as received.
    if (!protocol::ReadReplay(request->text(), replay, error)) co_return;
    std::error_code ec;
    // The error code only keeps this from throwing; if the folder can't be made, the write below
    // fails and ends the sequence.
    std::filesystem::create_directories(Application::dataDir() + "/replays", ec);
    // One fixed name, so each watched run replaces the one before and the files don't pile up.
    const std::string path = Application::dataDir() + "/replays/watch.qvr";
    if (AtomicFile::Write(path, request->text(), true, error) != AtomicFile::WriteResult::ok)
        co_return;
    if (Slot()) Slot()(path);
}

}  // namespace qv
