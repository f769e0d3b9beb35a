// The browser's HttpClient: the page's fetch does the talking and answers between frames, on
// the page's one thread. The server must answer CORS for the page's origin.
#include "engine/platform/HttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {
// A server plays the replay back before it answers.
constexpr unsigned long ANSWER_MILLISECONDS = 30000;
}  // namespace

struct HttpClient::State {
    explicit State(std::string base) : base(std::move(base)) {
        if (!this->base.empty() && this->base.back() == '/') this->base.pop_back();
    }
    ~State() {
        // Closing a fetch under way cancels it: its callbacks never run on a freed state.
        if (current) emscripten_fetch_close(current);
    }

    static void Done(emscripten_fetch_t* fetch) {
        auto* self = static_cast<State*>(fetch->userData);
        HttpAnswer got;
        got.status = fetch->status;
        if (fetch->data && fetch->numBytes)
            got.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (got.status == 0) got.error = "no answer (network, or the server refused this page)";
        emscripten_fetch_close(fetch);
        self->current = nullptr;
        self->answer = std::move(got);
    }

    std::string base;
    /// The request's strings, kept while its fetch runs.
    HttpRequest request;
    std::string authorization;
    std::vector<const char*> headers;
    emscripten_fetch_t* current = nullptr;
    bool inFlight = false;
    std::optional<HttpAnswer> answer;
};

HttpClient::HttpClient(std::string base) : state(std::make_unique<State>(std::move(base))) {}

HttpClient::~HttpClient() = default;

bool HttpClient::Send(HttpRequest request) {
    State& s = *state;
    if (s.inFlight) return false;
    s.inFlight = true;
    s.answer.reset();
    s.request = std::move(request);
    s.headers.clear();
    if (!s.request.bearer.empty()) {
        s.authorization = "Bearer " + s.request.bearer;
        s.headers.insert(s.headers.end(), {"Authorization", s.authorization.c_str()});
    }
    const bool post = s.request.method == HttpMethod::POST;
    if (post) s.headers.insert(s.headers.end(), {"Content-Type", "application/octet-stream"});
    s.headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = ANSWER_MILLISECONDS;
    attr.userData = &s;
    attr.onsuccess = &State::Done;
    attr.onerror = &State::Done;
    attr.requestHeaders = s.headers.data();
    if (post) {
        attr.requestData = s.request.body.data();
        attr.requestDataSize = s.request.body.size();
    }
    const std::string url = s.base + s.request.target;
    s.current = emscripten_fetch(&attr, url.c_str());
    if (!s.current) {
        s.answer = HttpAnswer{0, {}, "the page could not start the request"};
    }
    return true;
}

bool HttpClient::Busy() const {
    return state->inFlight;
}

std::optional<HttpAnswer> HttpClient::Poll() {
    if (!state->answer) return std::nullopt;
    std::optional<HttpAnswer> out = std::move(state->answer);
    state->answer.reset();
    state->inFlight = false;
    return out;
}

std::optional<HttpAnswer> HttpClient::Wait(double) {
    // The page's one thread cannot wait for its own callbacks.
    return Poll();
}

}  // namespace engine
