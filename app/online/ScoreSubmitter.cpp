/*
 * Works through the queue one request at a time. EndFrame polls for an answer, lets TakeAnswer
 * judge it and sends the front entry when it is due; Finish does the same while blocking, against
 * a deadline. TakeAnswer takes the front entry for the one answered, so nothing else may drop it
 * while a request is under way.
 */
#include "app/online/ScoreSubmitter.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/PlayerKey.h"

namespace hexfall {

namespace {
/// The server's reason from its answer, or the start of the answer itself.
std::string Reason(const engine::HttpAnswer& answer) {
    // Parsing without exceptions: a body that is not JSON fails is_object and gives a text such as
    // "HTTP 404".
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return body["error"].get<std::string>();
    return "HTTP " + std::to_string(answer.status);
}
}  // namespace

ScoreSubmitter::ScoreSubmitter(std::string server, engine::FileSystem& files,
                               const std::filesystem::path& dataRoot)
    : files(files), folder(files, dataRoot), queue(files, folder), http(std::move(server)) {}

void ScoreSubmitter::EndFrame(long frame) {
    lastFrame = frame;
    if (std::optional<engine::HttpAnswer> answer = http.Poll()) {
        if (!TakeAnswer(*answer)) {
            // Uses the present wait, then doubles it: 300, 600, 1200 frames and so on, up to
            // 36000.
            nextTry = frame + retryFrames;
            retryFrames = std::min(retryFrames * 2, LAST_RETRY_FRAMES);
        }
    }
    if (!http.Busy() && !queue.Empty() && frame >= nextTry) SendFirst();
}

void ScoreSubmitter::Finish(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Does not look at nextTry, so a score still waiting for its retry is sent now.
        if (!http.Busy() && (queue.Empty() || !SendFirst())) return;
        const double left =
            std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        std::optional<engine::HttpAnswer> answer = http.Wait(left);
        if (!answer || !TakeAnswer(*answer)) return;
    }
}

bool ScoreSubmitter::SendFirst() {
    if (key.empty()) {
        // Loaded at the first sending and kept. On failure the next try is 36000 frames away.
        engine::Result<std::string> made = engine::PlayerKey::LoadOrCreate(files, folder);
        if (!made) {
            engine::Log::Warning("online: {0}; scores stay queued", made.Error());
            nextTry = lastFrame + LAST_RETRY_FRAMES;
            return false;
        }
        key = std::move(made).Value();
    }
    const Submission& first = queue.Entries().front();
    return http.Send({"/v1/scores?board=" + first.board, key, first.replay});
}

bool ScoreSubmitter::TakeAnswer(const engine::HttpAnswer& answer) {
    const std::string board = queue.Entries().front().board;
    if (answer.status == 200 || answer.status == 201) {
        engine::Log::Debug("online: the {0} score is on the server", board);
        retryFrames = FIRST_RETRY_FRAMES;
        queue.DropFirst();
        return true;
    }
    // Passing troubles keep the score; another status, such as 400, drops it below.
    if (answer.status == 0 || answer.status == 429 || answer.status >= 500) {
        engine::Log::Debug("online: the {0} score waits: {1}", board,
                           answer.status ? Reason(answer) : answer.error);
        return false;
    }
    const std::string reason = Reason(answer);
    engine::Log::Warning("online: the server refused the {0} score: {1}", board, reason);
    retryFrames = FIRST_RETRY_FRAMES;
    queue.DropFirst();
    // Raised after the drop, so a handler finds the refused score gone from the queue.
    OnRefused.Raise(reason);
    return true;
}

}  // namespace hexfall
