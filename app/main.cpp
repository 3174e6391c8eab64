/*
 * Parses the command line, then returns the parser's exit code or runs the game.
 */
#include "app/GameApp.h"
#include "app/LaunchOptions.h"

int main(int argc, char** argv) {
    std::optional<int> exitCode;
    auto options = dirtline::ParseCommandLine(argc, argv, exitCode);
    if (exitCode) return *exitCode;
    return dirtline::RunGame(options);
}
