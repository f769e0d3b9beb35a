/*
 * Runs one worker thread that posts requests handed over through `pending` and hands the result
 * back through `answer`, both guarded by `mutex`. Send() fills the first and wakes Work(), which
 * posts without holding the lock and fills the second. Poll() or Wait() then takes the answer, and
 * only that frees the poster for the next Send().
 */
#include "engine/platform/HttpPoster.h"

#include <chrono>

#include <httplib.h>

namespace engine {

namespace {
constexpr int CONNECT_SECONDS = 3;
// A server plays the replay back before it answers.
constexpr int ANSWER_SECONDS = 30;
}  // namespace

HttpPoster::HttpPoster(std::string base) : base(std::move(base)) {
    if (!this->base.empty() && this->base.back() == '/')
        const_cast<std::string&>(this->base).pop_back();
    // Started last, since Work() reads the base and the shared members at once.
    worker = std::thread([this] { Work(); });
}

HttpPoster::~HttpPoster() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    // A request under way finishes within its timeouts.
    worker.join();
}

bool HttpPoster::Send(HttpRequest request) {
    {
        std::lock_guard lock(mutex);
        // Stays refused after the answer has arrived, until Poll() or Wait() has collected it.
        if (inFlight) return false;
        inFlight = true;
        answer.reset();
        pending = std::move(request);
    }
    changed.notify_all();
    return true;
}

bool HttpPoster::Busy() const {
    std::lock_guard lock(mutex);
    return inFlight;
}

std::optional<HttpAnswer> HttpPoster::Poll() {
    std::lock_guard lock(mutex);
    if (!answer) return std::nullopt;
    std::optional<HttpAnswer> out = std::move(answer);
    answer.reset();
    inFlight = false;
    return out;
}

std::optional<HttpAnswer> HttpPoster::Wait(double seconds) {
    std::unique_lock lock(mutex);
    // With nothing sent the condition holds at once, so the call does not sit out its time.
    changed.wait_for(lock, std::chrono::duration<double>(seconds),
                     [this] { return answer.has_value() || !inFlight; });
    if (!answer) return std::nullopt;
    std::optional<HttpAnswer> out = std::move(answer);
    answer.reset();
    inFlight = false;
    return out;
}

void HttpPoster::Work() {
    httplib::Client client(base);
    client.set_connection_timeout(CONNECT_SECONDS, 0);
    client.set_read_timeout(ANSWER_SECONDS, 0);
    client.set_write_timeout(ANSWER_SECONDS, 0);
    for (;;) {
        HttpRequest request;
        {
            std::unique_lock lock(mutex);
            // Stopping is tested first, so a request still pending at shutdown is dropped unsent.
            changed.wait(lock, [this] { return stopping || pending.has_value(); });
            if (stopping) return;
            request = std::move(*pending);
            pending.reset();
        }
        HttpAnswer got;
        httplib::Headers headers;
        if (!request.bearer.empty())
            headers.emplace("Authorization", "Bearer " + request.bearer);
        // Any HTTP status counts as a result here, so a 404 ends up in `status`; `error` is filled
        // only when no response came.
        if (auto result = client.Post(request.target, headers, request.body,
                                      "application/octet-stream")) {
            got.status = result->status;
            got.body = result->body;
        } else {
            got.error = httplib::to_string(result.error());
        }
        {
            std::lock_guard lock(mutex);
            answer = std::move(got);
        }
        changed.notify_all();
    }
}

}  // namespace engine
