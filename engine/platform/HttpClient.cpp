/*
 * Runs blocking HTTP calls on one worker thread and passes a single request and a single answer
 * through slots guarded by a mutex. Send fills `pending` and wakes the worker, which empties it,
 * talks to the server and fills `answer`; Poll or Wait then collects that. Until the answer is
 * collected, `inFlight` stays set and further requests are refused.
 */
#include "engine/platform/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace engine {

namespace {
constexpr int CONNECT_SECONDS = 3;
// A server plays the replay back before it answers.
constexpr int ANSWER_SECONDS = 30;
}  // namespace

struct HttpClient::State {
    explicit State(std::string base) : base(std::move(base)) {
        if (!this->base.empty() && this->base.back() == '/') this->base.pop_back();
        // Started in the body, when every member the thread uses has been initialised.
        worker = std::thread([this] { Work(); });
    }
    ~State() {
        {
            // Setting the flag under the mutex keeps the worker from missing it between testing
            // its condition and going to sleep.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        // A request under way finishes within its timeouts.
        worker.join();
    }

    // The caller must hold `mutex`. Clearing `inFlight` here, not when the answer arrives, keeps a
    // new request from replacing an unread answer.
    std::optional<HttpAnswer> TakeAnswer() {
        if (!answer) return std::nullopt;
        std::optional<HttpAnswer> out = std::move(answer);
        answer.reset();
        inFlight = false;
        return out;
    }

    void Work() {
        httplib::Client client(base);
        client.set_connection_timeout(CONNECT_SECONDS, 0);
        client.set_read_timeout(ANSWER_SECONDS, 0);
        client.set_write_timeout(ANSWER_SECONDS, 0);
        for (;;) {
            HttpRequest request;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stopping || pending.has_value(); });
                // Tested before `pending`, so a request not yet picked up is dropped at shutdown.
                if (stopping) return;
                request = std::move(*pending);
                pending.reset();
            }
            // The mutex is free during the network call, so Send, Busy and Poll do not wait for
            // the server.
            HttpAnswer got;
            httplib::Headers headers;
            if (!request.bearer.empty())
                headers.emplace("Authorization", "Bearer " + request.bearer);
            httplib::Result result =
                request.method == HttpMethod::GET
                    ? client.Get(request.target, headers)
                    : client.Post(request.target, headers, request.body,
                                  "application/octet-stream");
            // Any HTTP status counts as an answer, even 500; only a failed exchange leaves status
            // 0 and sets `error`.
            if (result) {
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

    std::string base;
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<HttpRequest> pending;
    std::optional<HttpAnswer> answer;
    bool inFlight = false;
    bool stopping = false;
    std::thread worker;
};

HttpClient::HttpClient(std::string base) : state(std::make_unique<State>(std::move(base))) {}

HttpClient::~HttpClient() = default;

bool HttpClient::Send(HttpRequest request) {
    {
        std::lock_guard lock(state->mutex);
        if (state->inFlight) return false;
        state->inFlight = true;
        state->answer.reset();
        state->pending = std::move(request);
    }
    state->changed.notify_all();
    return true;
}

bool HttpClient::Busy() const {
    std::lock_guard lock(state->mutex);
    return state->inFlight;
}

std::optional<HttpAnswer> HttpClient::Poll() {
    std::lock_guard lock(state->mutex);
    return state->TakeAnswer();
}

std::optional<HttpAnswer> HttpClient::Wait(double seconds) {
    std::unique_lock lock(state->mutex);
    // With nothing in flight the condition already holds, so the call returns at once with no
    // answer.
    state->changed.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
        return state->answer.has_value() || !state->inFlight;
    });
    // After a timeout this yields nothing and the request stays in flight, so a later Poll can
    // still collect it.
    return state->TakeAnswer();
}

}  // namespace engine
