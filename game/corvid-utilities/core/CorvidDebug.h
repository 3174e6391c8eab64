#pragma once
// The library's diagnostic log lines: "[CORVID]", the caller's area and class, then the text.
// Every logging call does nothing outside development builds.
#include <source_location>
#include <string>
#include <string_view>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace CorvidUtilities::Core {

class CorvidDebug {
public:
    static constexpr const char* ScriptDefineSymbol = "CORVID_DEBUG";
    static constexpr const char* MainDebugTag = "[CORVID]";

    // Information, warning and error lines; context is the scene object the line is about.
    static void Log(const std::string& message, const engine::GameObject* context = nullptr,
                    std::source_location caller = std::source_location::current());
    static void LogWarning(const std::string& message, const engine::GameObject* context = nullptr,
                           std::source_location caller = std::source_location::current());
    static void LogError(const std::string& message, const engine::GameObject* context = nullptr,
                         std::source_location caller = std::source_location::current());
    // "<operation> succeeded." as information, or "<operation> failed." as a warning followed
    // directly by "Reason: <reason>" when a reason is given.
    static void LogResult(bool success, const std::string& operationName, const std::string& errorReason = "",
                          std::source_location caller = std::source_location::current());
    // The operation named first is a mistake that would log nothing; it does not compile.
    static void LogResult(const std::string& operationName, bool success) = delete;
    static void LogResult(const std::string& operationName, bool success, const std::string& errorReason) = delete;

    // "[CORVID]", " [AREA]" (the second part of the caller's namespace, upper-cased, when it
    // has one), " (from <class>)" (when the caller is a member of a class), a space, the message.
    static std::string FormatLogString(const std::string& message,
                                       std::source_location caller = std::source_location::current());
    // The same from a compiler's description of the calling function.
    static std::string FormatLogStringFor(std::string_view callerSignature, const std::string& message);
    // Logs the message with the current call stack, innermost first, each frame indented one
    // tab deeper than the one before. Frames are named as the symbol table knows them; line
    // numbers are 0 where the build carries none.
    static void FormatLogStackTraceString(const std::string& message, const engine::Component* obj = nullptr);
};

}  // namespace CorvidUtilities::Core
