/*
 * Builds log lines that name the class, and for longer names also a namespace, of the code that
 * logged. The Log methods and LogResult return at once outside development builds; otherwise the
 * caller's signature is cut down by QualifiedName, split by SplitQualified, put in front of the
 * message by FormatLogStringFor and sent on by Write. FormatLogStackTraceString works apart from
 * that path: it walks the call stack itself and shares only the name helpers.
 */
#include "game/corvid-utilities/core/CorvidDebug.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace CorvidUtilities::Core {

namespace {

constexpr const char* kLogTag = "Corvid";

// Splits "a::b<c::d>::e" at the "::" that are outside template brackets.
std::vector<std::string> SplitQualified(std::string_view name) {
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    // The depth count keeps template arguments whole: "a::b<c::d>::e" gives "a", "b<c::d>" and
    // "e".
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            parts.emplace_back(name.substr(start, i - start));
            // Here i is on the first colon, so start skips both, and the extra step keeps the
            // second from being looked at again.
            start = i + 2;
            ++i;
        }
    }
    // The rest is added even when no "::" was found, so the result has at least one part.
    parts.emplace_back(name.substr(start));
    return parts;
}

// The qualified name of the function a signature describes ("static void a::B::f(int)" gives
// "a::B::f"): the text before the parameter list, after the return type.
std::string_view QualifiedName(std::string_view signature) {
    int angle = 0;
    size_t open = signature.size();
    // Parentheses inside template brackets are passed over: in "void a::B<int(int)>::f()" the
    // parameter list begins after f. Without one, the whole text is used.
    for (size_t i = 0; i < signature.size(); ++i) {
        char c = signature[i];
        if (c == '<') ++angle;
        else if (c == '>') --angle;
        else if (c == '(' && angle == 0) {
            open = i;
            break;
        }
    }
    std::string_view head = signature.substr(0, open);
    angle = 0;
    size_t begin = 0;
    // Runs backwards, so '>' opens a bracket and '<' closes it. In "std::map<int, long> a::f" the
    // space before "a" ends the search, while one inside the brackets would not. A constructor has
    // no return type, so begin stays 0.
    for (size_t i = head.size(); i-- > 0;) {
        char c = head[i];
        if (c == '>') ++angle;
        else if (c == '<') --angle;
        else if ((c == ' ' || c == '*' || c == '&') && angle == 0) {
            begin = i + 1;
            break;
        }
    }
    return head.substr(begin);
}

std::string WithoutTemplateArguments(const std::string& name) {
    size_t at = name.find('<');
    return at == std::string::npos ? name : name.substr(0, at);
}

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Demangled(const char* symbol) {
    int status = 0;
    // The returned buffer comes from malloc and must be freed here. On failure it is null, which
    // free accepts, and the symbol is returned unchanged.
    char* text = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? std::string(text) : std::string(symbol);
    std::free(text);
    return out;
}

void Write(engine::LogLevel level, const engine::GameObject* context, const std::string& text) {
    // With a context object, its name takes the place of the general tag.
    engine::Log::Write(level, context ? std::string_view(context->name) : std::string_view(kLogTag), text);
}

}  // namespace

std::string CorvidDebug::FormatLogStringFor(std::string_view callerSignature, const std::string& message) {
    std::vector<std::string> parts = SplitQualified(QualifiedName(callerSignature));
    std::string tag, origin;
    // "void a::b::C::f(int)" splits into four parts and gives " [B]" and " (from C)". With three
    // parts, as in "a::C::f", only the origin is added, and a lone function name gets neither.
    if (parts.size() >= 2) {
        origin = " (from " + WithoutTemplateArguments(parts[parts.size() - 2]) + ")";
        // The namespace is everything before the class and the method.
        if (parts.size() >= 4) tag = " [" + Upper(parts[1]) + "]";
    }
    return std::string(MainDebugTag) + tag + origin + " " + message;
}

std::string CorvidDebug::FormatLogString(const std::string& message, std::source_location caller) {
    return FormatLogStringFor(caller.function_name(), message);
}

void CorvidDebug::Log(const std::string& message, const engine::GameObject* context, std::source_location caller) {
    // Checked before formatting, so other builds skip the signature parsing, though the caller has
    // already built the message.
    if (!engine::Application::isDevelopmentBuild) return;
    // The caller is passed on explicitly, so the line names the code it describes and not this
    // class.
    Write(engine::LogLevel::Info, context, FormatLogString(message, caller));
}

void CorvidDebug::LogWarning(const std::string& message, const engine::GameObject* context, std::source_location caller) {
    if (!engine::Application::isDevelopmentBuild) return;
    Write(engine::LogLevel::Warning, context, FormatLogString(message, caller));
}

void CorvidDebug::LogError(const std::string& message, const engine::GameObject* context, std::source_location caller) {
    if (!engine::Application::isDevelopmentBuild) return;
    Write(engine::LogLevel::Error, context, FormatLogString(message, caller));
}

void CorvidDebug::LogResult(bool success, const std::string& operationName, const std::string& errorReason,
                            std::source_location caller) {
    if (!engine::Application::isDevelopmentBuild) return;
    if (success) {
        Write(engine::LogLevel::Info, nullptr, FormatLogString(operationName + " succeeded.", caller));
        return;
    }
    std::string text = operationName + " failed.";
    if (!errorReason.empty()) text += "Reason: " + errorReason;
    // Failures are logged as warnings, one level below LogError.
    Write(engine::LogLevel::Warning, nullptr, FormatLogString(text, caller));
}

void CorvidDebug::FormatLogStackTraceString(const std::string& message, const engine::Component* obj) {
    void* frames[64];
    // At most 64 frames are collected; in a deeper stack the outermost ones are left out.
    int count = backtrace(frames, 64);
    if (count <= 0) return;
    std::string text = "[" + std::string(MainDebugTag) + "] " + message;
    if (obj) text += " (" + obj->TypeName() + ")";
    text += "\n----- STACK TRACE -----";
    int listed = 0;
    for (int i = 1; i < count; ++i) {  // the first frame is this function
        Dl_info info{};
        std::string name = "??";
        if (dladdr(frames[i], &info) && info.dli_sname) {
            name = Demangled(info.dli_sname);
            std::string_view qualified = QualifiedName(name);
            // Cutting at the first parenthesis leaves nothing of a name that starts with
            // "(anonymous namespace)", so the full demangled text is kept in that case.
            if (!qualified.empty()) name = std::string(qualified);
        }
        // Each frame is indented one tab more than the one before, starting from none, so callers
        // appear further to the right.
        text += "\n\n" + std::string(static_cast<size_t>(listed), '\t') + name + " (Line 0)";
        ++listed;
    }
    text += "\n--- END STACK TRACE ---";
    engine::Log::Info(kLogTag, text);
}

}  // namespace CorvidUtilities::Core
