#pragma once
// Sends HTTP requests to one server, one at a time, so no frame ever waits on the network: the
// game hands a request over and polls for its answer once a frame. On the desktop a worker
// thread of its own does the talking; in the browser the page's fetch does, answering between
// frames.

#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class HttpMethod { GET, POST };

struct HttpRequest {
    /// "/v1/scores?board=best"
    std::string target;
    /// Sent as "Authorization: Bearer <token>" when not empty; never logged.
    std::string bearer;
    std::string body;
    HttpMethod method = HttpMethod::POST;
};

struct HttpAnswer {
    /// The HTTP status; 0 when no server answered.
    int status = 0;
    std::string body;
    /// Why no server answered (status 0).
    std::string error;
};

class HttpClient {
public:
    /// `base`: "http(s)://host[:port]", e.g. "http://127.0.0.1:8080".
    explicit HttpClient(std::string base);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// False while an earlier request has not been answered yet.
    bool Send(HttpRequest request);
    bool Busy() const;
    /// The answer to the request sent, once, when it is there.
    std::optional<HttpAnswer> Poll();
    /// Waits at most `seconds` for the answer (for the end of a run only). The browser cannot
    /// wait inside a frame: there it only polls.
    std::optional<HttpAnswer> Wait(double seconds);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
