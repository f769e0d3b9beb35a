/*
 * Builds console lines from a severity and a message, in two coloured forms and one plain form.
 * The coloured forms share one layout and differ in where the label's colour comes from,
 * LabelColor or PanelLabelColor, which ColorToHexConverter then turns into text for the tag. The
 * functions keep no state, so they can be called in any order.
 */
#include "debug/DebugMessageDecorator.h"

#include <algorithm>

#include <fmt/format.h>

namespace hexfall {

namespace {
// For example, 0.5 gives 127.5, which becomes 127 and prints as 7F, while -0.2 gives -51 and is
// raised to 0.
int Channel(float value) {
    // Truncated toward zero; out-of-range colours still give two digits.
    return std::clamp(static_cast<int>(value * 255.0f), 0, 255);
}
}  // namespace

const char* DebugMessageDecorator::Label(MessageSeverity severity) {
    switch (severity) {
        case MessageSeverity::DEBUG:
            return "DEBUG";
        case MessageSeverity::WARNING:
            return "WARNING";
        case MessageSeverity::ERROR:
            return "ERROR";
    }
    // Reached by a value outside the three enumerators, which leaves the brackets in the line
    // empty.
    return "";
}

engine::Color DebugMessageDecorator::LabelColor(MessageSeverity severity) {
    switch (severity) {
        case MessageSeverity::DEBUG:
            return engine::Color(0.0f, 0.0f, 1.0f);
        case MessageSeverity::WARNING:
            return engine::Color::FromBytes(0xFF, 0xEB, 0x04);
        case MessageSeverity::ERROR:
            return engine::Color(1.0f, 0.0f, 0.0f);
    }
    return engine::Color(0.0f, 0.0f, 0.0f);
}

engine::Color DebugMessageDecorator::PanelLabelColor(MessageSeverity severity) {
    // The same hues, lighter: about 7:1 and 6:1 on the near-black panel.
    if (severity == MessageSeverity::DEBUG) return engine::Color::FromBytes(0x7A, 0xA2, 0xFF);
    if (severity == MessageSeverity::ERROR) return engine::Color::FromBytes(0xFF, 0x6B, 0x6B);
    // WARNING keeps its ordinary colour, since that yellow is already light.
    return LabelColor(severity);
}

std::string DebugMessageDecorator::ColorToHexConverter(engine::Color color) {
    return fmt::format("#{0:02X}{1:02X}{2:02X}", Channel(color.r), Channel(color.g),
                       Channel(color.b));
}

std::string DebugMessageDecorator::Decorate(MessageSeverity severity, const std::string& message) {
    return "<color=" + ColorToHexConverter(LabelColor(severity)) + ">[" + Label(severity) +
           "]</color> : " + message + "\n";
}

std::string DebugMessageDecorator::DecorateOnPanel(MessageSeverity severity,
                                                   const std::string& message) {
    return "<color=" + ColorToHexConverter(PanelLabelColor(severity)) + ">[" + Label(severity) +
           "]</color> : " + message + "\n";
}

std::string DebugMessageDecorator::PlainLine(MessageSeverity severity, const std::string& message) {
    std::string line = std::string("[") + Label(severity) + "] : " + message;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // Runs after trailing breaks are removed, or they would turn into trailing spaces. A break
    // inside the message written as CR LF becomes two spaces.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

}  // namespace hexfall
