#pragma once
// Sends HTTP POST requests on a worker thread of its own, one at a time, so no frame ever waits
// on the network. The game hands a request over and polls for its answer once a frame.

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

struct HttpRequest {
    /// "/v1/scores?board=best"
    std::string target;
    /// Sent as "Authorization: Bearer <token>"; never logged.
    std::string bearer;
    std::string body;
};

struct HttpAnswer {
    /// The HTTP status; 0 when no server answered.
    int status = 0;
    std::string body;
    /// Why no server answered (status 0).
    std::string error;
};

class HttpPoster {
public:
    /// `base`: "http(s)://host[:port]", e.g. "http://127.0.0.1:8080".
    explicit HttpPoster(std::string base);
    ~HttpPoster();
    HttpPoster(const HttpPoster&) = delete;
    HttpPoster& operator=(const HttpPoster&) = delete;

    /// False while an earlier request has not been answered yet.
    bool Send(HttpRequest request);
    bool Busy() const;
    /// The answer to the request sent, once, when it is there.
    std::optional<HttpAnswer> Poll();
    /// Waits at most `seconds` for the answer (for the end of a run only).
    std::optional<HttpAnswer> Wait(double seconds);

private:
    void Work();

    const std::string base;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::optional<HttpRequest> pending;
    std::optional<HttpAnswer> answer;
    bool inFlight = false;
    bool stopping = false;
    std::thread worker;
};

}  // namespace engine
