#pragma once
// What the bike state reports as the rider does it: each flip it counts and each manual it sees
// end. The trick controller implements it and scores them into the current line.
namespace dirtline {

class TrickLog {
public:
    virtual void LogBackflip() = 0;
    virtual void LogFrontflip() = 0;
    virtual void ScoreManual() = 0;

protected:
    TrickLog() = default;
    TrickLog(const TrickLog&) = default;
    TrickLog& operator=(const TrickLog&) = default;
    ~TrickLog() = default;
};

}  // namespace dirtline
