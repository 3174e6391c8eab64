/*
 * Holds fixed strings that say when a callback runs and what its argument means, with separate
 * wording for required and optional callbacks; it has no behaviour and keeps no state.
 */
#pragma once
// Texts describing the library's callback parameters; documentation only.
namespace CorvidUtilities::Core {

struct CorvidConstants {
    struct Xml {
        static constexpr const char* BoolActionCallbackSummary =
            "Called when the operation ends, with true when it succeeded.";
        static constexpr const char* BoolOptionalActionCallbackSummary =
            "Optional; called when the operation ends, with true when it succeeded.";
        static constexpr const char* SuccessActionCallbackSummary = "Called when the operation succeeds.";
        static constexpr const char* FailureActionCallbackSummary = "Called when the operation fails.";
    };
    struct DebugStrings {};
};

}  // namespace CorvidUtilities::Core
