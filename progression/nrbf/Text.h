#pragma once
// An immutable string shared by every copy: class, library and member names are read once per
// class and then referred to by every record of that class, so a message of many small records
// costs memory in proportion to its size.

#include <fmt/format.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace nrbf {

class Text {
public:
    Text() = default;
    Text(std::string text) : text(std::make_shared<const std::string>(std::move(text))) {}
    Text(const char* text) : Text(std::string(text)) {}

    const std::string& str() const { return text ? *text : Empty(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }

    // One overload per kind of right-hand side, so no comparison needs a conversion.
    friend bool operator==(const Text& a, const Text& b) {
        return a.text == b.text || a.str() == b.str();
    }
    friend bool operator==(const Text& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const Text& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const Text& a, const char* b) { return a.str() == b; }
    friend std::string operator+(const Text& a, std::string_view b) {
        return a.str() + std::string(b);
    }
    friend std::string operator+(std::string_view a, const Text& b) {
        return std::string(a) + b.str();
    }
    friend std::ostream& operator<<(std::ostream& out, const Text& t) { return out << t.str(); }

private:
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<const std::string> text;
};

}  // namespace nrbf

template <>
struct fmt::formatter<nrbf::Text> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const nrbf::Text& t, Context& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(t.str()), ctx);
    }
};
